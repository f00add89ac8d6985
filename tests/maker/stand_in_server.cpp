#include "maker/stand_in_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "maker/connection_drop.h"
#include "maker/endpoints.h"

namespace maker {

namespace {

constexpr int kBindAttempts = 20;
// The longest a NeverAnswer request is held before its connection is dropped anyway.
constexpr auto kLongestHold = std::chrono::seconds(120);
constexpr auto kTrickleInterval = std::chrono::milliseconds(100);
constexpr std::size_t kEndlessChunkBytes = 64 * 1024;

// Bytes that no JSON or text parser accepts: an invalid UTF-8 start and a cut-off object.
const char kGarbledBody[] = "\xff\xfe\x01<garbled>{\"status\":1,\"info\":\"";

bool loopbackIpv6Available() {
    // Binds a socket to ::1 on port 0 to learn whether IPv6 loopback works here; the socket is
    // closed either way.
    const int sock = socket(AF_INET6, SOCK_STREAM, 0);
    if (sock < 0) return false;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool ok = bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(sock);
    return ok;
}

// Headers the server library adds to the request itself; they were not sent.
bool isLibraryHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

RecordedRequest record(const std::string& scheme, const httplib::Request& request) {
    RecordedRequest recorded;
    recorded.scheme = scheme;
    recorded.localAddress = request.local_addr;
    recorded.method = request.method;
    recorded.host = request.get_header_value("Host");
    // A request sent through a proxy names the whole address ("http://host/path"): the path is
    // what follows the host.
    std::string target = request.target;
    if (const std::size_t scheme = target.find("://"); scheme != std::string::npos && !target.starts_with("/")) {
        const std::size_t path = target.find('/', scheme + 3);
        target = path == std::string::npos ? "/" : target.substr(path);
    }
    const std::size_t question = target.find('?');
    recorded.path = target.substr(0, question);
    if (question != std::string::npos) recorded.rawQuery = target.substr(question + 1);
    // The query is decoded by the same form rules as a body, so "+" reads as a space.
    recorded.query = parseFormFields(recorded.rawQuery);
    for (const auto& [name, value] : request.headers)
        if (!isLibraryHeader(name)) recorded.headers.emplace_back(name, value);
    recorded.body = request.body;
    return recorded;
}

std::string bracketed(const std::string& address) {
    // An IPv6 address such as ::1 becomes [::1], so the port that follows it in a CONNECT_TO entry
    // stays separable.
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

}  // namespace

std::vector<std::string> StandInServer::profileHosts() {
    return {"api.vorn.localhost",   "www.vorn.localhost",  "bbs.vorn.localhost",     "probe.vorn.localhost",
            "api.wechat.localhost", "api.weibo.localhost", "sandbox.apple.localhost"};
}

StandInServer::StandInServer(StandInOptions options) {
    // Endpoints are registered before the listeners open, so no request can arrive before its
    // handler exists.
    if (options.standardEndpoints) registerStandardEndpoints(*this);
    openListeners(options);
}

StandInServer::~StandInServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that waiters checking the predicate cannot miss it. The listeners
        // are destroyed only after held and trickling responses have been told to stop.
        releasing_ = true;
    }
    released_.notify_all();
    httpsListeners_.clear();
    httpListeners_.clear();
}

void StandInServer::openListeners(const StandInOptions& options) {
    const bool ipv6 = loopbackIpv6Available();
    // The same port on both addresses, so one CONNECT_TO port serves either family.
    const auto openPair = [&](int port, const ServerCertificate* certificate, const std::string& scheme) {
        std::vector<std::unique_ptr<Listener>> pair;
        // With a fixed port, a failure on either address ends the attempts at once. With port 0,
        // each attempt takes a new IPv4 port and tries the same number on ::1, up to 20 times,
        // since that number may be busy on IPv6.
        for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
            auto v4 = Listener::open("127.0.0.1", port, certificate, serveFor(scheme));
            if (!v4) {
                if (port != 0) break;
                continue;
            }
            if (!ipv6) {
                pair.push_back(std::move(v4));
                return pair;
            }
            auto v6 = Listener::open("::1", v4->port(), certificate, serveFor(scheme));
            if (v6) {
                pair.push_back(std::move(v4));
                pair.push_back(std::move(v6));
                return pair;
            }
            if (port != 0) break;
        }
        throw std::runtime_error("stand-in server: cannot listen for " + scheme +
                                 (port != 0 ? " on port " + std::to_string(port) : std::string()));
    };
    // HTTP opens first; a failure for either scheme throws out of the constructor.
    httpListeners_ = openPair(options.httpPort, nullptr, "http");
    httpsListeners_ = openPair(options.httpsPort, &options.certificate, "https");
}

// front() is the IPv4 listener; the IPv6 one, if any, shares its port.
int StandInServer::httpPort() const { return httpListeners_.front()->port(); }
int StandInServer::httpsPort() const { return httpsListeners_.front()->port(); }
bool StandInServer::hasIpv6() const { return httpListeners_.size() > 1; }

std::vector<std::string> StandInServer::connectTo(const std::string& address) const {
    const std::string target = bracketed(address);
    std::vector<std::string> entries;
    for (const std::string& host : profileHosts()) {
        // Two entries per profile host. For address "::1" with ports 8080 and 8443 they read
        // "host:80:[::1]:8080" and "host:443:[::1]:8443".
        entries.push_back(host + ":80:" + target + ":" + std::to_string(httpPort()));
        entries.push_back(host + ":443:" + target + ":" + std::to_string(httpsPort()));
    }
    return entries;
}

std::string StandInServer::httpUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(httpPort()) + path;
}

std::string StandInServer::httpsUrl(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(httpsPort()) + path;
}

void StandInServer::handle(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
}

void StandInServer::removeHandler(const std::string& path) {
    std::lock_guard lock(mutex_);
    handlers_.erase(path);
}

void StandInServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    // Setting Fault::None removes the entry, so faults_ holds only active faults.
    if (fault == Fault::None) faults_.erase(path);
    else faults_[path] = fault;
}

void StandInServer::onRequest(Observer observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

std::vector<RecordedRequest> StandInServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<RecordedRequest> StandInServer::requestsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<RecordedRequest> matching;
    for (const RecordedRequest& request : requests_)
        if (request.path == path) matching.push_back(request);
    return matching;
}

void StandInServer::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
}

Listener::Serve StandInServer::serveFor(std::string scheme) {
    // The lambda captures this, so the listeners must not outlive the server; the destructor
    // clears them before the members go.
    return [this, scheme = std::move(scheme)](const httplib::Request& request, httplib::Response& response) {
        serve(scheme, request, response);
    };
}

void StandInServer::serve(const std::string& scheme, const httplib::Request& request, httplib::Response& response) {
    const RecordedRequest recorded = record(scheme, request);
    Handler handler;
    Observer observer;
    Fault fault = Fault::None;
    {
        std::lock_guard lock(mutex_);
        // Every request is recorded, including those answered by a fault or with 404.
        requests_.push_back(recorded);
        if (auto found = handlers_.find(recorded.path); found != handlers_.end()) handler = found->second;
        if (auto found = faults_.find(recorded.path); found != faults_.end()) fault = found->second;
        observer = observer_;
    }
    // The handler and observer are copies called outside the lock, so they may themselves call
    // handle, setFault or requests.
    if (observer) observer(recorded);

    switch (fault) {
    // A held request is dropped once the server is released or after kLongestHold, whichever comes
    // first.
    case Fault::NeverAnswer:
        holdUntilReleased();
        [[fallthrough]];
    case Fault::DropConnection:
        dropConnection(request.local_port, request.remote_addr, request.remote_port);
        return;
    case Fault::ServerError:
        response.status = 500;
        response.set_content("Internal Server Error", "text/plain");
        return;
    case Fault::EndlessBody:
    case Fault::TrickleBody:
        sendEndlessBody(response, fault == Fault::TrickleBody);
        return;
    case Fault::GarbledBody:
    case Fault::None:
        break;
    }

    Reply reply = handler ? handler(recorded) : Reply::notFound();
    // A garbled body keeps the handler's status, headers and content type; only the bytes change,
    // without the array's trailing NUL.
    if (fault == Fault::GarbledBody) reply.body.assign(kGarbledBody, sizeof(kGarbledBody) - 1);
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name, value);
    response.set_content(reply.body, reply.contentType);
}

void StandInServer::sendEndlessBody(httplib::Response& response, bool trickle) {
    response.status = 200;
    // The provider is called again for each chunk until it returns false, on release or when a
    // write fails. Trickle waits up to 100 ms between single bytes; otherwise 64 KiB chunks go out
    // without pause.
    response.set_chunked_content_provider("text/plain", [this, trickle](std::size_t, httplib::DataSink& sink) {
        std::unique_lock lock(mutex_);
        if (trickle) released_.wait_for(lock, kTrickleInterval, [this] { return releasing_; });
        if (releasing_) return false;
        lock.unlock();
        static const std::string chunk(kEndlessChunkBytes, 'x');
        // A failed write means the client went: the connection ends.
        return trickle ? sink.write("x", 1) : sink.write(chunk.data(), chunk.size());
    });
}

void StandInServer::holdUntilReleased() {
    std::unique_lock lock(mutex_);
    released_.wait_for(lock, kLongestHold, [this] { return releasing_; });
}

}  // namespace maker
