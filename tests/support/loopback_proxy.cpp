#include "support/loopback_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/base/ascii_text.h"

namespace vorntest {

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
// A head that runs past this without its blank line is not followed any further (its bytes
// still pass).
constexpr std::size_t kHeadLimit = 64 * 1024;
constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr std::string_view kTunnelOpen = "HTTP/1.1 200 Connection established\r\n\r\n";

// Closes its descriptor when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&&) = delete;
    ~Fd() {
        if (fd_ >= 0) close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

sockaddr_in loopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

Fd connectToLoopback(int port) {
    Fd sock(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopbackAddress(port);
    if (!sock.valid() || connect(sock.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return Fd();
    return sock;
}

// Waits until `fd` is ready for `events`; false once the proxy stops (`wakeFd` readable).
bool waitUntilReady(int fd, short events, int wakeFd) {
    pollfd fds[] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || fds[1].revents != 0) return false;
        if (fds[0].revents != 0) return true;
    }
}

// Non-blocking sends after poll(): a peer that stops reading cannot hold the proxy's destructor.
bool sendAll(int fd, std::string_view data, int wakeFd) {
    while (!data.empty()) {
        if (!waitUntilReady(fd, POLLOUT, wakeFd)) return false;
        const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (sent <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// What one read of a ready socket brought (empty: nothing after all); nullopt when the peer closed
// or failed.
std::optional<std::string> receiveSome(int fd) {
    std::string chunk(kReadChunk, '\0');
    ssize_t got = -1;
    do {
        got = recv(fd, chunk.data(), chunk.size(), MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::string();
    if (got <= 0) return std::nullopt;
    chunk.resize(static_cast<std::size_t>(got));
    return chunk;
}

// Reads from the client until `received` holds a whole head; where it ends (past its blank line).
std::optional<std::size_t> readHead(int fd, std::string& received, int wakeFd) {
    for (;;) {
        if (const std::size_t end = received.find(kHeadEnd); end != std::string::npos) return end + kHeadEnd.size();
        if (received.size() > kHeadLimit || !waitUntilReady(fd, POLLIN, wakeFd)) return std::nullopt;
        const std::optional<std::string> chunk = receiveSome(fd);
        if (!chunk) return std::nullopt;
        received += *chunk;
    }
}

// Copies bytes both ways, unchanged, until either side closes or the proxy stops. `fromClient`
// sees each piece the client sent before it is passed on.
void pump(int client, int server, int wakeFd, const std::function<void(std::string_view)>& fromClient = {}) {
    pollfd fds[] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 3, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || fds[2].revents != 0) return;
        for (int side = 0; side < 2; ++side) {
            if (fds[side].revents == 0) continue;
            const std::optional<std::string> chunk = receiveSome(fds[side].fd);
            if (!chunk) return;
            if (side == 0 && fromClient) fromClient(*chunk);
            if (!sendAll(fds[1 - side].fd, *chunk, wakeFd)) return;
        }
    }
}

// The value of the first header `name` of a head (its lines after the request line), trimmed.
std::optional<std::string_view> headerValue(std::string_view head, std::string_view name) {
    std::size_t lineStart = head.find("\r\n");
    while (lineStart != std::string_view::npos && lineStart + 2 < head.size()) {
        lineStart += 2;
        const std::size_t lineEnd = std::min(head.find("\r\n", lineStart), head.size());
        const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && platform::equalsIgnoringAsciiCase(line.substr(0, colon), name))
            return platform::trimAsciiSpace(line.substr(colon + 1));
        lineStart = lineEnd;
    }
    return std::nullopt;
}

// Follows the requests a client sends on one kept-alive connection and hands over each head as it
// completes, passing over bodies by their Content-Length. A body it cannot measure (chunked, or a
// length it cannot read) ends the following: later heads on that connection go unrecorded.
class RequestHeadReader {
public:
    explicit RequestHeadReader(std::function<void(std::string)> onHead) : onHead_(std::move(onHead)) {}

    void feed(std::string_view bytes) {
        while (!bytes.empty() && !lost_) {
            if (bodyLeft_ > 0) {
                const std::size_t skipped = std::min(bodyLeft_, bytes.size());
                bodyLeft_ -= skipped;
                bytes.remove_prefix(skipped);
                continue;
            }
            const std::size_t before = head_.size();
            head_.append(bytes);
            const std::size_t end = head_.find(kHeadEnd, before < 3 ? 0 : before - 3);
            if (end == std::string::npos) {
                lost_ = head_.size() > kHeadLimit;
                return;
            }
            bytes.remove_prefix(end + kHeadEnd.size() - before);
            std::string head = head_.substr(0, end + 2);  // its last line keeps its CRLF
            head_.clear();
            measureBody(head);
            onHead_(std::move(head));
        }
    }

private:
    void measureBody(std::string_view head) {
        if (headerValue(head, "Transfer-Encoding")) {
            lost_ = true;
            return;
        }
        const std::optional<std::string_view> length = headerValue(head, "Content-Length");
        if (!length) return;
        const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), bodyLeft_);
        lost_ = error != std::errc() || end != length->data() + length->size();
    }

    std::function<void(std::string)> onHead_;
    std::string head_;  // of the request being read
    std::size_t bodyLeft_ = 0;
    bool lost_ = false;
};

std::string_view reasonPhrase(int status) {
    switch (status) {
    case 403:
        return "Forbidden";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Refused";
    }
}

std::string refusal(int status) {
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reasonPhrase(status)) +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// "CONNECT host:port HTTP/1.1" → "CONNECT" and "host:port".
std::pair<std::string, std::string> methodAndTarget(std::string_view head) {
    const std::string_view line = head.substr(0, head.find("\r\n"));
    const std::size_t methodEnd = std::min(line.find(' '), line.size());
    const std::string_view rest = line.substr(std::min(methodEnd + 1, line.size()));
    return {std::string(line.substr(0, methodEnd)), std::string(rest.substr(0, rest.find(' ')))};
}

Fd listenOnLoopback() {
    Fd sock(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopbackAddress(0);
    if (!sock.valid() || bind(sock.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(sock.get(), 64) != 0)
        throw std::runtime_error("loopback proxy: cannot listen on 127.0.0.1");
    return sock;
}

}  // namespace

LoopbackProxy::LoopbackProxy(Options options) : options_(options) {
    Fd listener = listenOnLoopback();
    sockaddr_in bound{};
    socklen_t size = sizeof(bound);
    int wake[2] = {-1, -1};
    if (getsockname(listener.get(), reinterpret_cast<sockaddr*>(&bound), &size) != 0 || pipe2(wake, O_CLOEXEC) != 0)
        throw std::runtime_error("loopback proxy: cannot set up");
    port_ = ntohs(bound.sin_port);
    listenFd_ = listener.release();
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    acceptThread_ = std::thread([this] { acceptConnections(); });
}

LoopbackProxy::~LoopbackProxy() {
    const char stop = 1;
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &stop, 1);
    acceptThread_.join();
    // The accept thread is gone: no connection thread is added any more.
    for (std::thread& thread : connectionThreads_) thread.join();
    close(listenFd_);
    close(wakeRead_);
    close(wakeWrite_);
}

std::string LoopbackProxy::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> LoopbackProxy::connectTargets() const {
    std::lock_guard lock(mutex_);
    return connectTargets_;
}

std::vector<std::string> LoopbackProxy::requestHeads() const {
    std::lock_guard lock(mutex_);
    return requestHeads_;
}

void LoopbackProxy::record(std::vector<std::string>& list, std::string entry) {
    std::lock_guard lock(mutex_);
    list.push_back(std::move(entry));
}

void LoopbackProxy::acceptConnections() {
    while (waitUntilReady(listenFd_, POLLIN, wakeRead_)) {
        const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) continue;
            return;
        }
        std::lock_guard lock(mutex_);
        connectionThreads_.emplace_back([this, client] { serve(client); });
    }
}

void LoopbackProxy::serve(int clientFd) {
    const Fd client(clientFd);
    std::string received;
    const std::optional<std::size_t> headEnd = readHead(client.get(), received, wakeRead_);
    if (!headEnd) return;
    const auto [method, target] = methodAndTarget(received);
    if (method == "CONNECT") {
        answerConnect(client.get(), target, std::string_view(received).substr(*headEnd));
    } else {
        forwardPlain(client.get(), received);
    }
}

void LoopbackProxy::answerConnect(int client, const std::string& target, std::string_view early) {
    record(connectTargets_, target);
    switch (options_.connect) {
    case ConnectAnswer::Refuse:
        sendAll(client, refusal(options_.refuseStatus), wakeRead_);
        return;
    case ConnectAnswer::AcceptThenClose:
        sendAll(client, kTunnelOpen, wakeRead_);
        return;
    case ConnectAnswer::Tunnel:
        break;
    }
    const Fd server = connectToLoopback(options_.tunnelPort);
    if (!server.valid()) {  // nothing listens there: the proxy's own refusal
        sendAll(client, refusal(502), wakeRead_);
        return;
    }
    // Bytes the client sent after its CONNECT head already belong to the tunnel.
    if (sendAll(client, kTunnelOpen, wakeRead_) && sendAll(server.get(), early, wakeRead_))
        pump(client, server.get(), wakeRead_);
}

void LoopbackProxy::forwardPlain(int client, std::string_view received) {
    const Fd server = options_.forwardPort > 0 ? connectToLoopback(options_.forwardPort) : Fd();
    if (!server.valid()) {
        sendAll(client, refusal(502), wakeRead_);
        return;
    }
    RequestHeadReader heads([this](std::string head) { record(requestHeads_, std::move(head)); });
    const auto fromClient = [&heads](std::string_view bytes) { heads.feed(bytes); };
    fromClient(received);
    if (sendAll(server.get(), received, wakeRead_)) pump(client, server.get(), wakeRead_, fromClient);
}

}  // namespace vorntest
