#pragma once
// The loopback stand-in of the maker's servers: plain HTTP and HTTPS listeners on free ports (or
// given ones), each on 127.0.0.1 and, where the machine has it, ::1 with the same port. It records
// every request and answers from a table of handlers keyed by path (404 for other paths); a test
// replaces handlers and sets faults per path.
//
//     maker::StandInServer server({.certificate = {VORN_TEST_SERVER_CERT, VORN_TEST_SERVER_KEY}});
//     server.handle("/Mobileapp/Login", [](const maker::RecordedRequest&) {
//         return maker::Reply::json({{"status", 1}}).setCookie("sns_auth=abc; path=/");
//     });
//     transportOptions.connectTo = server.connectTo();
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "maker/listener.h"
#include "maker/recorded_request.h"
#include "maker/reply.h"

namespace maker {

enum class Fault {
    None,
    GarbledBody,     // the handler's answer with its body replaced by bytes no parser accepts
    ServerError,     // HTTP 500
    DropConnection,  // the connection closes without an answer
    NeverAnswer,     // no answer until the client gives up (the request still counts as received)
    EndlessBody,     // status 200, then a chunked body sent as fast as the client reads, never ending
    TrickleBody,     // status 200, then a chunked body of one byte every 100 ms, never ending
};

struct StandInOptions {
    ServerCertificate certificate;  // for the HTTPS listener
    int httpPort = 0;               // 0: a free port
    int httpsPort = 0;
    bool standardEndpoints = true;  // register the endpoints of endpoints.h
};

class StandInServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;
    using Observer = std::function<void(const RecordedRequest&)>;

    // The hosts of the test profile, each reached on port 80 (HTTP) and 443 (HTTPS).
    static std::vector<std::string> profileHosts();

    explicit StandInServer(StandInOptions options);
    ~StandInServer();  // releases held requests, then stops every listener
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    int httpPort() const;
    int httpsPort() const;
    bool hasIpv6() const;  // whether ::1 answers too

    // curl CONNECT_TO entries sending each profile host's port 80 and 443 to this server's plain
    // and TLS listener at `address` ("127.0.0.1" or "::1").
    std::vector<std::string> connectTo(const std::string& address = "127.0.0.1") const;
    // "http://127.0.0.1:port" or "https://127.0.0.1:port" followed by `path`.
    std::string httpUrl(const std::string& path) const;
    std::string httpsUrl(const std::string& path) const;

    // Handlers run on the server's threads, one request at a time per connection. A later call
    // for the same path replaces the handler.
    void handle(const std::string& path, Handler handler);
    // The path answered by a member of state that the handlers share:
    // server.route(kLoginPath, accounts, &AccountServer::login).
    template <class State>
    void route(const std::string& path, std::shared_ptr<State> state, Reply (State::*answer)(const RecordedRequest&)) {
        handle(path, [state = std::move(state), answer](const RecordedRequest& request) {
            return (*state.*answer)(request);
        });
    }
    void removeHandler(const std::string& path);
    void setFault(const std::string& path, Fault fault);
    // Called for every request as it arrives, on the server's threads.
    void onRequest(Observer observer);

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    void clearRequests();

private:
    void openListeners(const StandInOptions& options);
    Listener::Serve serveFor(std::string scheme);
    void serve(const std::string& scheme, const httplib::Request& request, httplib::Response& response);
    void holdUntilReleased();
    // Answers with a body that ends only when the client goes or the server stops.
    void sendEndlessBody(httplib::Response& response, bool trickle);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool releasing_ = false;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, Fault> faults_;
    Observer observer_;
    std::vector<RecordedRequest> requests_;
    // Declared last: they go first, while everything their handlers use still exists.
    std::vector<std::unique_ptr<Listener>> httpListeners_;
    std::vector<std::unique_ptr<Listener>> httpsListeners_;
};

}  // namespace maker
