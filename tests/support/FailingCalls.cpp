/*
 * Replaces open, open64, write, fsync, close and rename inside the test program. Each one finds
 * the C library's version once through dlsym(RTLD_NEXT) and passes the call on to it. FailNextCall
 * arms a single failure in atomics. The matching call fails only when it works on a file whose
 * name ends in ".part", and a compare-and-swap lets just one call take that failure. Opens with
 * O_CREAT record the new file's permission bits under a mutex for NewFileModes, and
 * ClearFailingCalls disarms the failure and forgets those bits.
 */
#include "support/FailingCalls.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kNone = -1;

// Holds a TFailingCall as an int, or kNone when no failure is armed.
std::atomic<int> due{kNone}; // the TFailingCall to fail next
std::atomic<int> dueError{0};
std::atomic<bool> taken{false};

std::mutex modesLock;
std::vector<mode_t>& Modes() {
    static std::vector<mode_t> modes;
    return modes;
}

template <typename F> F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The name must be longer than five characters, so a bare ".part" does not count.
bool IsNewFileName(const char* path) {
    if (path == nullptr) return false;
    const size_t length = std::strlen(path);
    return length > 5 && std::strcmp(path + length - 5, ".part") == 0;
}

bool IsNewFile(int fd) {
    if (fd < 0) return false;
    char link[64];
    // The /proc/self/fd link gives the descriptor's path. readlink writes no terminator, so one
    // byte is kept free for it, and any failure counts as not a new file.
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX + 1];
    const ssize_t length = ::readlink(link, target, PATH_MAX);
    if (length <= 0) return false;
    target[length] = '\0';
    return IsNewFileName(target);
}

// Whether this call is the one to fail; the failure is taken once.
bool FailsNow(TFailingCall call, bool onNewFile) {
    if (due.load() != int(call) || !onNewFile) return false;
    int expected = int(call);
    // If two calls race on the armed failure, only the one whose compare-exchange succeeds fails.
    if (!due.compare_exchange_strong(expected, kNone)) return false;
    taken.store(true);
    return true;
}

void NoteMade(int fd, const char* path) {
    if (fd < 0 || !IsNewFileName(path)) return;
    struct stat made {};
    if (::fstat(fd, &made) != 0) return;
    const std::lock_guard<std::mutex> hold(modesLock);
    Modes().push_back(made.st_mode & 0777);
}

int OpenWith(const char* name, const char* path, int flags, va_list args) {
    mode_t mode = 0;
    // The mode argument exists only with O_CREAT or O_TMPFILE. O_TMPFILE is compared as a whole
    // because its value includes the O_DIRECTORY bit.
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) mode = va_arg(args, mode_t);
    using TOpen = int (*)(const char*, int, ...);
    static const TOpen real = Next<TOpen>(name);
    const int fd = real(path, flags, mode);
    if ((flags & O_CREAT) != 0) NoteMade(fd, path);
    return fd;
}

} // namespace

// The error and taken are stored before due, so a call that finds the failure armed already sees
// its error.
void FailNextCall(TFailingCall call, int error) {
    dueError.store(error);
    taken.store(false);
    due.store(int(call));
}

void ClearFailingCalls() {
    due.store(kNone);
    taken.store(false);
    const std::lock_guard<std::mutex> hold(modesLock);
    Modes().clear();
}

bool FailureTaken() {
    return taken.load();
}

std::vector<mode_t> NewFileModes() {
    const std::lock_guard<std::mutex> hold(modesLock);
    return Modes();
}

extern "C" {

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenWith("open", path, flags, args);
    va_end(args);
    return fd;
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const int fd = OpenWith("open64", path, flags, args);
    va_end(args);
    return fd;
}

ssize_t write(int fd, const void* data, size_t count) {
    using TWrite = ssize_t (*)(int, const void*, size_t);
    static const TWrite real = Next<TWrite>("write");
    if (due.load() == int(TFailingCall::Write) && FailsNow(TFailingCall::Write, IsNewFile(fd))) {
        // Error 0 makes write report zero bytes written instead of failing.
        if (dueError.load() == 0) return 0;
        errno = dueError.load();
        return -1;
    }
    return real(fd, data, count);
}

int fsync(int fd) {
    using TFsync = int (*)(int);
    static const TFsync real = Next<TFsync>("fsync");
    if (due.load() == int(TFailingCall::Fsync) && FailsNow(TFailingCall::Fsync, IsNewFile(fd))) {
        errno = dueError.load();
        return -1;
    }
    return real(fd);
}

int close(int fd) {
    using TClose = int (*)(int);
    static const TClose real = Next<TClose>("close");
    if (due.load() == int(TFailingCall::Close) && FailsNow(TFailingCall::Close, IsNewFile(fd))) {
        // The descriptor is really closed before the failure is reported.
        real(fd);
        errno = dueError.load();
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to) noexcept {
    using TRename = int (*)(const char*, const char*);
    static const TRename real = Next<TRename>("rename");
    // rename checks the source path's name, since it has no descriptor.
    if (due.load() == int(TFailingCall::Rename) &&
        FailsNow(TFailingCall::Rename, IsNewFileName(from))) {
        errno = dueError.load();
        return -1;
    }
    return real(from, to);
}

} // extern "C"
