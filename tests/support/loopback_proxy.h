#pragma once
// An HTTP proxy on 127.0.0.1 for tests that put the client behind one, the way a player's network
// may. It answers CONNECT as told (a working tunnel, a refusal, or a tunnel that closes at once)
// and forwards plain requests, unchanged and over kept-alive connections, to a loopback server,
// recording what it was asked.
//
//     vorntest::LoopbackProxy proxy({.connect = vorntest::LoopbackProxy::ConnectAnswer::Tunnel,
//                                    .tunnelPort = server.httpsPort(),
//                                    .forwardPort = server.httpPort()});
//     setenv("https_proxy", proxy.url().c_str(), 1);  // or a web view's proxy settings
//     ...
//     EXPECT_EQ(proxy.connectTargets(), std::vector<std::string>{"probe.vorn.localhost:443"});
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vorntest {

class LoopbackProxy {
public:
    enum class ConnectAnswer {
        Tunnel,           // "HTTP/1.1 200 Connection established", then bytes both ways to 127.0.0.1:tunnelPort
        Refuse,           // "HTTP/1.1 <refuseStatus> ..." with an empty body, then the connection closes
        AcceptThenClose,  // "HTTP/1.1 200 Connection established", then the connection closes
    };
    struct Options {
        ConnectAnswer connect = ConnectAnswer::Tunnel;
        int tunnelPort = 0;      // Tunnel: where every CONNECT goes, whatever host:port it names
        int refuseStatus = 502;  // Refuse: the status answered
        int forwardPort = 0;     // plain (non-CONNECT) requests: forwarded to 127.0.0.1:forwardPort; 0: answered 502
    };

    explicit LoopbackProxy(Options options);
    ~LoopbackProxy();  // stops accepting, closes every connection, joins every thread
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    int port() const { return port_; }
    std::string url() const;  // "http://127.0.0.1:<port>"
    // "host:port" of each CONNECT, in the order received.
    std::vector<std::string> connectTargets() const;
    // The head of each plain request forwarded, exactly as received (request line and header lines,
    // each ending in CRLF, without the blank line), in the order received.
    std::vector<std::string> requestHeads() const;

private:
    void acceptConnections();
    // One client connection, from its first head to its end; owns `clientFd`.
    void serve(int clientFd);
    void answerConnect(int client, const std::string& target, std::string_view early);
    void forwardPlain(int client, std::string_view received);
    void record(std::vector<std::string>& list, std::string entry);

    const Options options_;
    int listenFd_ = -1;
    int port_ = 0;
    // Written once by the destructor and never read: from then on it stays readable, so every
    // poll() of every thread wakes up and ends.
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    mutable std::mutex mutex_;
    std::vector<std::string> connectTargets_;
    std::vector<std::string> requestHeads_;
    std::vector<std::thread> connectionThreads_;
    std::thread acceptThread_;
};

}  // namespace vorntest
