// The loopback proxy's plain forwarding, as the desktop tests rely on it: a browser engine sends
// absolute-form requests, several on one kept-alive connection, some with bodies.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/loopback_proxy.h"

namespace {

// The stand-in answers one request per connection; this server keeps its connections open, so
// that requests follow one another on one connection through the proxy. It answers a POST with
// its body and a GET with a page.
class KeepAliveServer {
public:
    KeepAliveServer() {
        // A proxied request names the whole address, so every target is taken.
        server_.Post(".*", [](const httplib::Request& request, httplib::Response& answer) {
            answer.set_content("got " + request.body, "text/plain");
        });
        server_.Get(".*", [](const httplib::Request&, httplib::Response& answer) {
            answer.set_content("<p>page</p>", "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");  // listening from here on
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~KeepAliveServer() {
        server_.stop();
        thread_.join();
    }
    KeepAliveServer(const KeepAliveServer&) = delete;
    KeepAliveServer& operator=(const KeepAliveServer&) = delete;

    int port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// One connection to a loopback port that sends requests as written and reads each answer whole
// (its head, then its Content-Length of body).
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        const timeval limit{10, 0};  // a lost answer fails the test instead of hanging it
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // The whole answer; what came of it when the connection failed or closed first.
    std::string exchange(const std::string& request) {
        const auto size = static_cast<ssize_t>(request.size());
        if (!connected_ || send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != size) return {};
        std::string answer;
        char buffer[4096];
        while (!complete(answer)) {
            const ssize_t got = recv(fd_, buffer, sizeof(buffer), 0);
            if (got <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(got));
        }
        return answer;
    }

private:
    static bool complete(const std::string& answer) {
        const std::size_t headEnd = answer.find("\r\n\r\n");
        if (headEnd == std::string::npos) return false;
        const std::size_t length = answer.find("Content-Length: ");
        if (length == std::string::npos || length > headEnd) return true;
        return answer.size() >= headEnd + 4 + std::stoul(answer.substr(length + 16));
    }

    int fd_;
    bool connected_ = false;
};

TEST(LoopbackProxy, ForwardsPlainRequestsOfOneConnectionAndRecordsEachHead) {
    KeepAliveServer server;
    vorntest::LoopbackProxy proxy({.forwardPort = server.port()});

    // A body that reads like a head of its own: only its Content-Length tells where the next head starts.
    const std::string body = "a=1\r\n\r\nGET http://www.vorn.localhost/bogus HTTP/1.1\r\n\r\n";
    const std::string postHead =
        "POST http://api.vorn.localhost/Mobileapp/Login HTTP/1.1\r\nHost: api.vorn.localhost\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n";
    const std::string getHead =
        "GET http://www.vorn.localhost/server/tarnu-1.html HTTP/1.1\r\nHost: www.vorn.localhost\r\n"
        "Proxy-Connection: keep-alive\r\n";

    RawConnection connection(proxy.port());
    const std::string posted = connection.exchange(postHead + "\r\n" + body);
    const std::string got = connection.exchange(getHead + "\r\n");

    EXPECT_TRUE(posted.starts_with("HTTP/1.1 200 OK\r\n")) << posted;
    EXPECT_TRUE(posted.ends_with("\r\n\r\ngot " + body)) << posted;
    EXPECT_TRUE(got.starts_with("HTTP/1.1 200 OK\r\n")) << got;
    EXPECT_TRUE(got.ends_with("\r\n\r\n<p>page</p>")) << got;
    EXPECT_EQ(proxy.requestHeads(), (std::vector<std::string>{postHead, getHead}));
    EXPECT_TRUE(proxy.connectTargets().empty());
}

}  // namespace
