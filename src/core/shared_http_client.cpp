/*
 * Builds the launch's one account-request client and sends its POSTs. sharedClient makes it once
 * from the settings' base address and the launch's transport. POST resolves a scheme-less address
 * with absoluteUrl, sends only the default headers, and routes the reply to Success for a 2xx
 * status and to Failure otherwise.
 */
#include "core/shared_http_client.h"

#include <memory>
#include <utility>

#include "core/app_settings.h"
#include "platform/launch/launch_context.h"
#include "platform/net/url_open_policy.h"

namespace {

// Inclusive bounds: 204 succeeds, while 199 and any 3xx status go to Failure.
bool isSuccessStatus(long status) { return status >= 200 && status <= 299; }

}  // namespace

SharedHttpClient& SharedHttpClient::sharedClient() {
    platform::LaunchContext& context = platform::LaunchContext::current();
    // The singleton is made under the context's lock: one client even when several threads ask.
    return context.singleton<SharedHttpClient>([&context] {
        // The settings' base address is read only when the client is first made.
        return std::make_shared<SharedHttpClient>(AppSettings::Get().SharedClientBaseUrl, context.http());
    });
}

SharedHttpClient::SharedHttpClient(std::string baseUrl, platform::HttpTransport& transport)
    : baseUrl_(std::move(baseUrl)), defaultHeaders_{{"Accept", "application/json"}}, transport_(transport) {}

std::string SharedHttpClient::absoluteUrl(const std::string& url) const {
    if (platform::urlScheme(url)) return url;
    const std::size_t authority = baseUrl_.find("://");
    if (authority == std::string::npos) return url;
    if (url.starts_with("/")) {
        const std::size_t pathStart = baseUrl_.find('/', authority + 3);
        return baseUrl_.substr(0, pathStart) + url;
    }
    const std::size_t lastSlash = baseUrl_.rfind('/');
    if (lastSlash < authority + 3) return baseUrl_ + "/" + url;
    return baseUrl_.substr(0, lastSlash + 1) + url;
}

void SharedHttpClient::POST(const std::string& url, Success success, Failure failure) {
    platform::HttpRequest request;
    request.method = "POST";
    request.url = absoluteUrl(url);
    request.headers = defaultHeaders_;
    transport_.sendAsync(std::move(request),
                         [success = std::move(success), failure = std::move(failure)](platform::HttpResponse reply) {
                             if (reply.answered() && isSuccessStatus(reply.status)) {
                                 if (success) success(reply);
                             } else if (failure) {
                                 failure(reply);
                             }
                         });
}
