#pragma once
// A loopback TCP port in front of the test server's Unix socket that forwards both ways until a
// client sends a given text (a statement), and from then on is silent: nothing more goes either
// way, yet every connection stays open, as a server or a network that stops answering without
// closing anything. Release closes them all and forwards again: the server is back, and the
// client's next connection reaches it.

#include "core/journal/JournalLocation.h"

#include <QByteArray>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

class TSilentProxy {
public:
    // socketPath: the server's socket file; silenceAt: the text that silences it (empty: every
    // connection is silent from its start).
    TSilentProxy(const QString& socketPath, QByteArray silenceAt)
        : socketPath(socketPath.toLocal8Bit()), silenceAt(std::move(silenceAt)) {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener, 16) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
            ::pipe(wake) != 0)
            return;
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Run(); });
    }
    ~TSilentProxy() {
        if (thread.joinable()) {
            stop = true;
            [[maybe_unused]] const auto n = ::write(wake[1], "x", 1);
            thread.join();
        }
        for (const TPair& pair : pairs) {
            ::close(pair.client);
            ::close(pair.server);
        }
        for (int fd : {listener, wake[0], wake[1]})
            if (fd >= 0) ::close(fd);
    }
    TSilentProxy(const TSilentProxy&) = delete;
    TSilentProxy& operator=(const TSilentProxy&) = delete;

    // 0 when the proxy could not be set up.
    quint16 Port() const { return port; }
    // The text went by: the proxy is silent now.
    bool Silenced() const { return silenced; }
    // Closes every connection (a client that waits sees its server gone) and forwards again,
    // never silent any more.
    void Release() {
        released = true;
        [[maybe_unused]] const auto n = ::write(wake[1], "x", 1);
        // Done before any later connection comes, which it would close too.
        while (released && thread.joinable())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

private:
    struct TPair {
        int client;
        int server;
        QByteArray seen; // the client's last bytes, for a text split between two reads
    };

    int ConnectServer() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || size_t(socketPath.size()) >= sizeof address.sun_path) return -1;
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void Run() {
        while (!stop) {
            if (released.exchange(false)) {
                for (const TPair& pair : pairs) {
                    ::close(pair.client);
                    ::close(pair.server);
                }
                pairs.clear();
                armed = false;
                silenced = false;
            }
            std::vector<pollfd> fds{{wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
            for (const TPair& pair : pairs) {
                fds.push_back({pair.client, POLLIN, 0});
                fds.push_back({pair.server, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            if (fds[0].revents) {
                char drop[16];
                [[maybe_unused]] const auto n = ::read(wake[0], drop, sizeof drop);
            }
            if (fds[1].revents & POLLIN) {
                const int client = ::accept(listener, nullptr, nullptr);
                const int server = client >= 0 ? ConnectServer() : -1;
                if (server >= 0) {
                    pairs.push_back({client, server, {}});
                    if (armed && silenceAt.isEmpty()) silenced = true;
                } else if (client >= 0) {
                    ::close(client);
                }
            }
            std::vector<size_t> ended;
            for (size_t i = 0; i < pairs.size() && 2 + 2 * i + 1 < fds.size(); ++i) {
                TPair& pair = pairs[i];
                for (const bool fromClient : {true, false}) {
                    if (!(fds[2 + 2 * i + (fromClient ? 0 : 1)].revents & (POLLIN | POLLHUP)))
                        continue;
                    char buffer[16384];
                    const ssize_t n =
                        ::read(fromClient ? pair.client : pair.server, buffer, sizeof buffer);
                    if (n <= 0) {
                        ended.push_back(i);
                        break;
                    }
                    if (fromClient && armed && !silenced) {
                        pair.seen += QByteArray(buffer, n);
                        if (pair.seen.contains(silenceAt)) silenced = true;
                        pair.seen = pair.seen.right(silenceAt.size());
                    }
                    // Silent: what comes is taken and dropped, and nothing answers.
                    if (silenced) continue;
                    const int to = fromClient ? pair.server : pair.client;
                    for (ssize_t sent = 0; sent < n;) {
                        const ssize_t m = ::send(to, buffer + sent, n - sent, MSG_NOSIGNAL);
                        if (m <= 0) break;
                        sent += m;
                    }
                }
            }
            for (auto i = ended.rbegin(); i != ended.rend(); ++i) {
                ::close(pairs[*i].client);
                ::close(pairs[*i].server);
                pairs.erase(pairs.begin() + std::ptrdiff_t(*i));
            }
        }
    }

    const QByteArray socketPath;
    const QByteArray silenceAt;
    int listener = -1;
    int wake[2] = {-1, -1};
    quint16 port = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> released{false};
    std::atomic<bool> silenced{false};
    bool armed = true; // the proxy's thread's alone, as are the pairs
    std::vector<TPair> pairs;
    std::thread thread;
};

// The socket file of the test server `location` names (it listens on a Unix socket).
inline QString ServerSocket(const TJournalLocation& location) {
    return QStringLiteral("%1/.s.PGSQL.%2").arg(location.host).arg(location.port);
}

// `location`'s journal reached through `proxy`, over loopback TCP.
inline TJournalLocation Through(TJournalLocation location, const TSilentProxy& proxy) {
    location.host = QStringLiteral("127.0.0.1");
    location.port = proxy.Port();
    return location;
}
