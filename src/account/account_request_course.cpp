/*
 * Holds what every account request shares: the network check, the POST through the shared client,
 * and the first reading of a login reply. Both callbacks hold the controller only weakly, and
 * acceptLogin turns a reply into either an alert or the cookies of the login.
 */
#include "account/account_request_course.h"

#include <memory>
#include <utility>

#include "core/config.h"
#include "core/shared_http_client.h"
#include "core/utils.h"
#include "shell/tarnu_vc.h"

namespace account {

namespace {

// The callbacks hold the controller weakly: a reply that arrives after it went has nobody to tell.
SharedHttpClient::Success whileAlive(tarnuVc& controller, ReplyCallback callback) {
    std::weak_ptr<platform::ViewController> weak = controller.weak_from_this();
    return [weak = std::move(weak), callback = std::move(callback)](const platform::HttpResponse& reply) {
        // Once the controller is gone, lock() gives null and the reply is dropped; the cast relies
        // on the weak pointer having come from a tarnuVc.
        if (auto alive = std::static_pointer_cast<tarnuVc>(weak.lock())) callback(*alive, reply);
    };
}

}  // namespace

void showNoNetworkBar(tarnuVc& controller) {
    Utils::ToastNotification(kNoNetworkText, *controller.view(), false, false);
}

bool networkTestPasses(tarnuVc& controller) {
    if (Config::Instance().isNetworkRunning()) return true;
    showNoNetworkBar(controller);
    return false;
}

void postAccountRequest(tarnuVc& controller, const api::Request& request, ReplyCallback success,
                        ReplyCallback failure) {
    // Only the address is posted, because these requests carry their fields in the query string.
    SharedHttpClient::sharedClient().POST(request.address(), whileAlive(controller, std::move(success)),
                                          whileAlive(controller, std::move(failure)));
}

std::optional<AcceptedLogin> acceptLogin(tarnuVc& controller, const platform::HttpResponse& reply) {
    AcceptedLogin accepted{api::readServerReply(reply.body), {}};
    if (!accepted.reply.succeeded()) {
        Utils::alertTitle("提示", accepted.reply.info, &controller, "取消");
        return std::nullopt;
    }
    // The cookies are read only from a reply that succeeded, and are scoped to the address it
    // answered.
    accepted.cookies = platform::cookiesFromSetCookies(reply.setCookies, reply.url);
    return accepted;
}

}  // namespace account
