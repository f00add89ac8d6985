#include "maker/listener.h"

#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <stdexcept>

namespace maker {

namespace {

// Threads made while this lives start with SIGPIPE blocked: a client that hangs up mid-answer
// then makes a TLS write fail with EPIPE instead of killing the test process.
class SigpipeBlocked {
public:
    SigpipeBlocked() {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
    }
    ~SigpipeBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SigpipeBlocked(const SigpipeBlocked&) = delete;
    SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

private:
    sigset_t previous_;
};

void configure(httplib::Server& server, const Listener::Serve& serve) {
    // SO_REUSEADDR only: httplib's default SO_REUSEPORT would let two test processes share a port.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    // One request per connection: no idle keep-alive connection holds up the server's stop.
    server.set_keep_alive_max_count(1);
    server.new_task_queue = [] {
        SigpipeBlocked blocked;
        return new httplib::ThreadPool(CPPHTTPLIB_THREAD_POOL_COUNT);
    };
    server.Get(".*", serve);
    server.Post(".*", serve);
    server.Put(".*", serve);
    server.Patch(".*", serve);
    server.Delete(".*", serve);
    server.Options(".*", serve);
}

}  // namespace

std::unique_ptr<Listener> Listener::open(const std::string& address, int port, const ServerCertificate* certificate,
                                         Serve serve) {
    std::unique_ptr<httplib::Server> server;
    if (certificate) {
        auto tls = std::make_unique<httplib::SSLServer>(certificate->certFile.c_str(), certificate->keyFile.c_str());
        if (!tls->is_valid())
            throw std::runtime_error("stand-in server: cannot use the certificate " + certificate->certFile);
        server = std::move(tls);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    configure(*server, serve);
    int bound = -1;
    if (port == 0) bound = server->bind_to_any_port(address);
    else if (server->bind_to_port(address, port)) bound = port;
    if (bound <= 0) return nullptr;

    std::unique_ptr<Listener> listener(new Listener(std::move(server), bound));
    listener->start();
    return listener;
}

Listener::Listener(std::unique_ptr<httplib::Server> server, int port) : server_(std::move(server)), port_(port) {}

void Listener::start() {
    auto ended = std::make_shared<std::atomic<bool>>(false);
    thread_ = std::thread([server = server_.get(), ended] {
        server->listen_after_bind();
        *ended = true;
    });
    // stop() is a no-op on a server that is not running yet; wait until it is, so that the
    // destructor's stop always takes.
    while (!server_->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Listener::~Listener() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace maker
