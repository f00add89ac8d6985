#pragma once
// The one HTTP client of the account requests (log in again, account login, registrations, guest
// and open login). One per launch, made on first use. Callers pass complete addresses with every
// field in the query; the base address only resolves an address given without a scheme.
#include <functional>
#include <string>

#include "platform/net/http_transport.h"

class SharedHttpClient {
public:
    // The launch's client over the launch's HTTP transport; made once, whatever thread asks first.
    static SharedHttpClient& sharedClient();

    // A client with `baseUrl` and the default header "Accept: application/json".
    SharedHttpClient(std::string baseUrl, platform::HttpTransport& transport);
    SharedHttpClient(const SharedHttpClient&) = delete;
    SharedHttpClient& operator=(const SharedHttpClient&) = delete;

    // The exchange as it ended: the address asked, the status, the reply's bytes and every header
    // (each Set-Cookie on its own in setCookies).
    using Success = std::function<void(const platform::HttpResponse& reply)>;
    // No answer, or an answer outside 200-299.
    using Failure = std::function<void(const platform::HttpResponse& reply)>;

    // An HTTP POST of `url` with an empty body and the default headers. Returns at once; exactly one
    // of the callbacks runs later as a task of the main run loop (none when the launch ends first).
    void POST(const std::string& url, Success success, Failure failure);

    const std::string& baseUrl() const { return baseUrl_; }
    const platform::HeaderList& defaultHeaders() const { return defaultHeaders_; }
    // `url` when it names a scheme; otherwise resolved against the base address.
    std::string absoluteUrl(const std::string& url) const;

private:
    std::string baseUrl_;
    platform::HeaderList defaultHeaders_;
    platform::HttpTransport& transport_;
};
