#pragma once
// One HTTP exchange on a curl easy handle: its set-up from a request and the transport's options,
// and the answer read back. Shared by the synchronous path and the asynchronous worker.
#include <curl/curl.h>

#include <memory>
#include <string>

#include "platform/net/cookie_storage.h"
#include "platform/net/http_transport.h"

namespace platform {

// Before any other curl call. Idempotent and thread-safe.
void ensureCurlInitialised();

HttpError httpErrorFromCurl(CURLcode code);

class CurlTransfer {
public:
    CurlTransfer(HttpRequest request, const HttpTransportOptions& options);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // False when the request cannot be sent as given; response() then holds the failure.
    bool ready() const { return ready_; }
    CURL* handle() const { return easy_; }

    // Runs the exchange on the calling thread.
    HttpResponse perform();
    // The answer once curl reported `code` for the exchange.
    HttpResponse finish(CURLcode code);
    const HttpResponse& response() const { return response_; }

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    void readHeaderLine(std::string line);
    // Keeps the status of a status line ("HTTP/1.1 200 OK"); false when it holds none.
    bool readStatusLine(const std::string& line);
    bool configure(const HttpTransportOptions& options);
    // The Cookie header line from the storage, unless the request brings its own.
    void addStoredCookies();
    // Drops what arrived of the answer beyond its status line.
    void clearReceived();

    HttpRequest request_;  // owns the body curl sends from
    HttpResponse response_;
    std::shared_ptr<CookieStorage> cookies_;  // none: the exchange neither sends nor keeps cookies
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    curl_slist* connectToList_ = nullptr;
    bool ready_ = false;
    bool tooLarge_ = false;        // the body passed the request's limit
    bool statusLineSeen_ = false;  // a statusLineOnly request got its answer
    enum class LastHeader { None, Other, Cookie } lastHeader_ = LastHeader::None;  // for folded lines
};

}  // namespace platform
