/*
 * Checks a recorded request against the account server's method, scheme and API host and gathers
 * each differing part into one failure message. The form check adds the Content-Type on top of
 * that.
 */
#include "support/api_requests.h"

#include <string>

#include "core/app_settings.h"

namespace vorntest {

namespace {

void compare(std::string& differences, const char* part, const std::string& seen, const std::string& expected) {
    // Each difference appends e.g. ` method "GET", not "POST";`, so several parts can be named in
    // one message.
    if (seen != expected) differences += std::string(" ") + part + " \"" + seen + "\", not \"" + expected + "\";";
}

}  // namespace

::testing::AssertionResult isApiPost(const maker::RecordedRequest& request) {
    std::string differences;
    compare(differences, "method", request.method, "POST");
    compare(differences, "scheme", request.scheme, "https");
    compare(differences, "host", request.host, AppSettings::Get().ApiHost);
    if (!differences.empty()) return ::testing::AssertionFailure() << "not an API POST:" << differences;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isApiFormPost(const maker::RecordedRequest& request) {
    ::testing::AssertionResult post = isApiPost(request);
    const std::string type = request.header("Content-Type").value_or("(none)");
    // An exact match, so a charset parameter after the type fails.
    if (type != "application/x-www-form-urlencoded")
        return ::testing::AssertionFailure()
               << (post ? "" : post.message()) << " Content-Type \"" << type << "\", not a URL-encoded form";
    return post;
}

}  // namespace vorntest
