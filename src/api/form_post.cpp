/*
 * Builds a form-encoded POST from a request's address, body and endpoint timeout, and blocks until
 * the current launch's HTTP client returns its response.
 */
#include "api/form_post.h"

#include "platform/launch/launch_context.h"

namespace api {

platform::HttpResponse postFormSynchronously(const Request& request) {
    platform::HttpRequest post;
    post.method = "POST";
    post.url = request.address();
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    post.body = request.body();
    post.timeoutSeconds = request.endpoint().timeoutSeconds;
    return platform::LaunchContext::current().http().sendSync(post);
}

}  // namespace api
