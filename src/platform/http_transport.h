#pragma once
// HTTP over libcurl with TLS peer and host checks always on.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    HeaderList headers;
    std::string body;
    double timeoutSeconds = 60;
};

enum class HttpError {
    None,      // an answer came, whatever its status
    NoAnswer,  // refused, unreachable, name not found, connection dropped
    Timeout,
    Tls,       // certificate or handshake failure
    Other,
};

struct HttpResponse {
    HttpError error = HttpError::None;
    long status = 0;
    std::string body;
    HeaderList headers;                  // every header in order of arrival, Set-Cookie excluded
    std::vector<std::string> setCookies; // each Set-Cookie value on its own
    std::string url;                     // the address that was asked

    bool answered() const { return error == HttpError::None; }
    // First header of that name, compared without case; empty when absent.
    std::string header(const std::string& name) const;
};

struct HttpTransportOptions {
    std::string caFile;                   // trusted CAs; empty: the system's store
    std::vector<std::string> connectTo;   // curl CONNECT_TO entries "host:port:addr:port" (tests)
};

class HttpTransport {
public:
    explicit HttpTransport(HttpTransportOptions options);
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    // Runs on a worker thread; `done` runs exactly once, posted to the main run loop given at
    // construction of the launch context.
    void sendAsync(HttpRequest request, std::function<void(HttpResponse)> done);

    // Blocks the calling thread until the answer or the time-out; runs no run-loop task meanwhile.
    HttpResponse sendSync(const HttpRequest& request);

    const HttpTransportOptions& options() const { return options_; }

private:
    struct Worker;
    HttpTransportOptions options_;
    Worker* worker_ = nullptr;  // owned; started on first async request
};

}  // namespace platform
