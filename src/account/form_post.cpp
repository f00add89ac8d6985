/*
 * Sends an AccountRequest as a blocking form POST: its address, its form body and its endpoint's
 * time-out, through the HTTP client of the current launch context.
 */
#include "account/form_post.h"

#include "platform/launch/launch_context.h"

namespace account {

platform::HttpResponse postFormSynchronously(const AccountRequest& request) {
    platform::HttpRequest post;
    post.method = "POST";
    post.url = request.address();
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    post.body = request.body();
    post.timeoutSeconds = request.endpoint().timeoutSeconds;
    return platform::LaunchContext::current().http().sendSync(post);
}

}  // namespace account
