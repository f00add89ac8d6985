#pragma once
// HTTP over libcurl with TLS peer and host checks always on. Redirects are not followed: a 3xx
// comes back as the answer, as the system's requests expect of their servers.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class CookieStorage;
class RunLoop;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The largest reply body the client takes in. Every reply of the maker's servers is a small JSON
// object or page; a larger or endless one is cut off as soon as it passes this and fails
// (HttpError::TooLarge), so that no server can fill the memory or hold a request until its time-out.
inline constexpr std::size_t kReplyBodyLimit = 4 * 1024 * 1024;
// Pictures fetched by address (share icons, saved pictures) may be photographs.
inline constexpr std::size_t kPictureBodyLimit = 32 * 1024 * 1024;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"; anything else fails with HttpError::Other
    std::string url;             // http:// or https:// only
    HeaderList headers;          // a name or value with CR, LF or NUL fails the request (Other)
    std::string body;
    double timeoutSeconds = 60;  // the whole exchange; not positive: 60
    std::size_t bodyLimit = kReplyBodyLimit;
    // The exchange ends as soon as the status line of the answer arrives: the answer then has
    // its status and nothing else. For asking only whether the server answers at all.
    bool statusLineOnly = false;
};

enum class HttpError {
    None,      // an answer came, whatever its status
    NoAnswer,  // refused, unreachable, name not found, connection dropped
    Timeout,
    Tls,       // certificate or handshake failure
    TooLarge,  // the body passed the request's bodyLimit
    Other,
};

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;
    std::string body;
    HeaderList headers;                   // every header in order of arrival, Set-Cookie excluded
    std::vector<std::string> setCookies;  // each Set-Cookie value on its own
    std::string url;                      // the address that was asked

    bool answered() const { return error == HttpError::None; }
    // First header of that name, compared without case; empty when absent.
    std::string header(const std::string& name) const;
};

struct HttpTransportOptions {
    std::string caFile;                  // trusted CAs; empty: the system's store
    std::vector<std::string> connectTo;  // curl CONNECT_TO entries "host:port:addr:port" (tests)
    // Where the cookies of every answer go and those of a request come from; none: no cookies. A
    // request that carries its own "Cookie" header is sent with it as given, none added.
    std::shared_ptr<CookieStorage> cookies;
};

class HttpTransport {
public:
    // Answers of sendAsync go to `mainLoop`, which must outlive the transport.
    HttpTransport(HttpTransportOptions options, RunLoop& mainLoop);
    // The same with the run loop of the launch being built (LaunchContext::current()).
    explicit HttpTransport(HttpTransportOptions options);
    // Stops the worker: requests in flight are abandoned and their callbacks never run, including
    // those already posted to the run loop.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Returns at once; the exchange runs on the transport's worker thread and `done` runs exactly
    // once, as a task of the main run loop.
    void sendAsync(HttpRequest request, std::function<void(HttpResponse)> done);

    // Blocks the calling thread until the answer or the time-out; runs no run-loop task meanwhile.
    HttpResponse sendSync(const HttpRequest& request);

    const HttpTransportOptions& options() const { return options_; }

private:
    class Worker;
    HttpTransportOptions options_;
    RunLoop& mainLoop_;
    std::mutex workerMutex_;
    std::unique_ptr<Worker> worker_;  // started on the first async request
};

}  // namespace platform
