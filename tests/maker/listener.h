#pragma once
// One listening socket of the stand-in server (plain HTTP or HTTPS, on one loopback address) and
// the thread that serves it.
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace maker {

struct ServerCertificate {
    std::string certFile;  // PEM
    std::string keyFile;   // PEM, unencrypted
};

class Listener {
public:
    using Serve = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Bound to `address` ("127.0.0.1" or "::1") on `port` (0: a free one), or nullptr when the
    // address or port cannot be had. HTTPS when `certificate` is given; throws when its files
    // cannot be read.
    static std::unique_ptr<Listener> open(const std::string& address, int port, const ServerCertificate* certificate,
                                          Serve serve);
    ~Listener();  // stops accepting and waits for the requests being served
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    int port() const { return port_; }

private:
    Listener(std::unique_ptr<httplib::Server> server, int port);
    void start();

    std::unique_ptr<httplib::Server> server_;
    int port_;
    std::thread thread_;
};

}  // namespace maker
