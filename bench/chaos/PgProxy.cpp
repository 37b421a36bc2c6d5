/*
 * Puts a loopback TCP listener in front of a PostgreSQL server and relays bytes both ways between
 * each accepted client and its own server connection. The constructor binds the listener and
 * starts one thread running Run, which the destructor stops by setting stopping and joining.
 * GoSilent and Speak set a steady-clock window under the mutex; while Silent reports it, only the
 * listener is polled, so bytes wait in kernel buffers and connections stay open. If setup fails,
 * listener stays -1 and no thread is started.
 */
#include "PgProxy.h"

#include <QByteArray>
#include <QFile>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

TPgProxy::TPgProxy(TPgServer server) : server(std::move(server)) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed address has port 0, so the kernel picks a free port, which getsockname reads
    // back.
    socklen_t length = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        listener = -1;
        return;
    }
    port = ntohs(address.sin_port);
    // The thread starts only after listener and port are set, since Run polls the listener from
    // its first pass.
    thread = std::thread([this] { Run(); });
}

TPgProxy::~TPgProxy() {
    // Run sees this flag within one 20 ms poll slice, or after a send wait of up to 2 s, so the
    // join returns soon after.
    stopping = true;
    if (thread.joinable()) thread.join();
    if (listener >= 0) ::close(listener);
}

void TPgProxy::GoSilent(std::chrono::milliseconds after, std::chrono::milliseconds length) {
    std::lock_guard lock(mutex);
    silentFrom = std::chrono::steady_clock::now() + after;
    silentUntil = silentFrom + length;
}

void TPgProxy::Speak() {
    std::lock_guard lock(mutex);
    // With both at the zero time point, now < silentUntil is false, so Silent reports false.
    silentUntil = silentFrom = {};
}

bool TPgProxy::Silent() const {
    std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    // A half-open window: GoSilent(100 ms, 500 ms) at time t is silent from t+100 ms up to but not
    // including t+600 ms.
    return now >= silentFrom && now < silentUntil;
}

int TPgProxy::ConnectToServer() const {
    // A host starting with a slash is taken as a socket directory, and the socket file is named
    // .s.PGSQL.<port> within it.
    if (server.host.startsWith(QLatin1Char('/'))) {
        const QByteArray path =
            QFile::encodeName(server.host + QStringLiteral("/.s.PGSQL.%1").arg(server.port));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must leave room for a terminating zero, which the zeroed address already holds
        // after the copy.
        if (size_t(path.size()) >= sizeof address.sun_path) return -1;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(server.host.toUtf8().constData(), QByteArray::number(server.port).constData(),
                      &hints, &found) != 0)
        return -1;
    int fd = -1;
    // Each resolved address is tried in turn until one connects.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd >= 0 && ::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

// One thread for every connection: poll in short slices, so that silence and the end are seen
// at once.
void TPgProxy::Run() {
    struct TPair {
        int client;
        int server;
    };
    std::vector<TPair> pairs;
    const auto closePair = [](TPair& pair) {
        ::close(pair.client);
        ::close(pair.server);
        pair.client = pair.server = -1;
    };
    char buffer[16384];
    while (!stopping) {
        const bool silent = Silent();
        std::vector<pollfd> fds;
        fds.push_back({listener, POLLIN, 0});
        if (!silent) {
            for (const TPair& pair : pairs) {
                fds.push_back({pair.client, POLLIN, 0});
                fds.push_back({pair.server, POLLIN, 0});
            }
        }
        // On a timeout or error the loop goes round again, so stopping and the silence window are
        // checked anew.
        if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const int upstream = ConnectToServer();
                // A client whose server cannot be reached is closed at once and sees its
                // connection end.
                if (upstream < 0)
                    ::close(client);
                else
                    pairs.push_back({client, upstream});
            }
        }
        // While silent, fds holds only the listener, so no pair can be served.
        if (silent) continue;
        // The bound on fds skips pairs accepted in this pass, which have no pollfd entries until
        // the next poll.
        for (size_t i = 0; i < pairs.size() && 1 + 2 * i + 1 < fds.size(); ++i) {
            TPair& pair = pairs[i];
            const pollfd& from = fds[1 + 2 * i];
            const pollfd& to = fds[2 + 2 * i];
            const auto pass = [&](int source, int target) {
                const ssize_t n = ::recv(source, buffer, sizeof buffer, 0);
                // Zero means the peer closed and a negative value an error; either ends the pair,
                // which is how POLLHUP and POLLERR get handled.
                if (n <= 0) return false;
                for (ssize_t sent = 0; sent < n;) {
                    const ssize_t m = ::send(target, buffer + sent, size_t(n - sent),
                                             MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (m < 0 && errno == EINTR) continue;
                    if (m < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                        // A peer that reads nothing for long loses its connection; the proxy
                        // never waits for good.
                        pollfd out{target, POLLOUT, 0};
                        if (::poll(&out, 1, 2000) <= 0) return false;
                        continue;
                    }
                    if (m <= 0) return false;
                    sent += m;
                }
                return true;
            };
            bool open = true;
            // If the client side ends the pair, the server side is not read in this pass.
            if (from.revents & (POLLIN | POLLHUP | POLLERR)) open = pass(pair.client, pair.server);
            if (open && (to.revents & (POLLIN | POLLHUP | POLLERR)))
                open = pass(pair.server, pair.client);
            if (!open) closePair(pair);
        }
        // Closed pairs are removed only after the loop, so pair indices match their fds entries
        // throughout it.
        std::erase_if(pairs, [](const TPair& pair) { return pair.client < 0; });
    }
    // Pairs still open are closed on stop; the destructor closes the listener after the join.
    for (TPair& pair : pairs)
        closePair(pair);
}
