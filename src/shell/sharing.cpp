// The page's shares (iosShare in the bridge table): to a WeChat chat or moments, to QQ, or to Sina
// Weibo through the system's composer. A share reported done tells the page by running its cnzz().
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "core/number_text.h"
#include "core/utils.h"
#include "platform/launch/launch_context.h"
#include "platform/social/compose_view_controller.h"
#include "shell/qq_send_result.h"
#include "shell/tarnu_vc.h"
#include "shell/weibo_share_text.h"

namespace {

// getharecontent stores the page body's title, desc, imgurl and link in the controller's share
// fields. Only when Utils::stringIsEmpty finds none of them empty does it map "type" to a target
// and call gotoShareWx, gotoShareQQ or gotoShareWb. WeChat and QQ get an SDK request. QQ's
// immediate send code goes to handleSendResult, and its later response goes to qqShareResponse.
// Weibo opens the system composer. A QQ response of "0" or a composer result of Done ends in
// shareSuccessed.
enum class ShareTarget { None, WeChatChat, WeChatMoments, Qq, Weibo };

// A text of the body; a missing key, or a value of another kind, gives none.
std::optional<std::string> bodyText(const nlohmann::json& body, const char* key) {
    const auto found = body.find(key);
    if (found == body.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The integer value of "type": a number as it is, a text by the leading-number rules, 0 otherwise.
std::int32_t shareType(const nlohmann::json& body) {
    const auto found = body.find("type");
    if (found == body.end()) return 0;
    switch (found->type()) {
    case nlohmann::json::value_t::string:
        return core::intValue(found->get_ref<const std::string&>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: {
        // Truncation toward zero: 2.9 gives 2, a moments share, and -0.5 gives 0, which shares
        // nothing.
        const double value = std::trunc(found->get<double>());
        // Only 1 to 4 mean anything; out-of-range values must not reach a cast.
        if (std::isnan(value) || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return 0;
        return static_cast<std::int32_t>(value);
    }
    case nlohmann::json::value_t::boolean:
        // true counts as 1, a WeChat chat share.
        return found->get<bool>() ? 1 : 0;
    default:
        return 0;
    }
}

// Any other value, including the 0 that shareType returns for an unusable "type", gives None, so
// nothing is shared.
ShareTarget shareTargetOf(std::int32_t type) {
    switch (type) {
    case 1:
        return ShareTarget::WeChatChat;
    case 2:
        return ShareTarget::WeChatMoments;
    case 3:
        return ShareTarget::Qq;
    case 4:
        return ShareTarget::Weibo;
    default:
        return ShareTarget::None;
    }
}

}  // namespace

void tarnuVc::getharecontent(const nlohmann::json& body) {
    if (!body.is_object()) return;
    // All four fields are overwritten before the emptiness check, so an incomplete body still
    // replaces the values that a later share from the sheet would use.
    shareTitle = bodyText(body, "title");
    shareDesc = bodyText(body, "desc");
    shareIcon = bodyText(body, "imgurl");
    shareLink = bodyText(body, "link");
    if (Utils::stringIsEmpty(shareTitle) || Utils::stringIsEmpty(shareDesc) || Utils::stringIsEmpty(shareIcon) ||
        Utils::stringIsEmpty(shareLink))
        return;

    switch (shareTargetOf(shareType(body))) {
    case ShareTarget::WeChatChat:
        gotoShareWx(platform::kWeChatSceneSession);
        break;
    case ShareTarget::WeChatMoments:
        gotoShareWx(platform::kWeChatSceneTimeline);
        break;
    case ShareTarget::Qq:
        gotoShareQQ();
        break;
    case ShareTarget::Weibo:
        gotoShareWb();
        break;
    case ShareTarget::None:
        break;
    }
}

void tarnuVc::gotoShareWx(std::int32_t scene) {
    platform::WeChatSendMessageRequest request;
    request.textOnly = false;
    request.scene = scene;
    // Moments show only the title, so there it carries the description.
    request.message.title = (scene != platform::kWeChatSceneSession ? shareDesc : shareTitle).value_or("");
    request.message.description = shareDesc.value_or("");
    // shareImage is not set in this file; whatever image the field holds is sent as the thumbnail.
    request.message.thumbImage = shareImage;
    request.message.webpageUrl = shareLink.value_or("");
    // WeChat reports the outcome later, through the URL routing.
    platform::LaunchContext::current().weChat().sendReq(request);
}

void tarnuVc::gotoShareQQ() {
    // The default icon is written back into shareIcon, so later shares also see it.
    if (Utils::stringIsEmpty(shareIcon)) shareIcon = AppSettings::Get().QqShareDefaultIcon;
    platform::QqNewsMessage news;
    news.url = shareLink.value_or("");
    news.title = shareTitle.value_or("");
    news.description = shareDesc.value_or("");
    news.previewImageUrl = shareIcon.value_or("");
    // sendNews returns a code at once. handleSendResult shows an alert only when
    // qqSendResultMessage has text for that code.
    handleSendResult(platform::LaunchContext::current().qq().sendNews(news));
}

void tarnuVc::handleSendResult(std::int32_t sendResult) {
    if (const std::optional<std::string> message = shell::qqSendResultMessage(sendResult))
        Utils::alertTitle("Error", message, nullptr, "取消");
}

void tarnuVc::qqShareResponse(const platform::QqShareResponse& response) {
    // Only a send-message response with result "0" counts as a finished share. Any other response
    // is ignored.
    if (response.type == platform::kQqResponseSendMessage && response.result == "0") shareSuccessed();
}

void tarnuVc::onResp(const platform::QqShareResponse& response) { qqShareResponse(response); }

void tarnuVc::gotoShareWb() {
    // The description is preferred. When it is absent or empty, the title is used instead, or an
    // empty text if both are missing.
    const std::string text = shareDesc && !shareDesc->empty() ? *shareDesc : shareTitle.value_or("");
    const std::string link = shareLink.value_or("");
    // When the service is unavailable, or no composer is made, the share ends silently with no
    // alert.
    if (!platform::ComposeViewController::isAvailableForServiceType(platform::kServiceTypeSinaWeibo)) return;
    std::shared_ptr<platform::ComposeViewController> composer =
        platform::ComposeViewController::composeViewControllerForServiceType(platform::kServiceTypeSinaWeibo);
    if (!composer) return;
    composer->setInitialText(shell::weiboComposerText(text, link));
    composer->addImage(shareImage);
    presentViewController(composer, true);
    // The composer keeps the handler, so the handler holds only a weak pointer. A controller that
    // is already gone is then skipped instead of being kept alive.
    std::weak_ptr<platform::ViewController> weak = weak_from_this();
    composer->setCompletionHandler([weak](platform::ComposeResult result) {
        if (result != platform::ComposeResult::Done) return;
        if (auto alive = std::static_pointer_cast<tarnuVc>(weak.lock())) alive->shareSuccessed();
    });
}

void tarnuVc::shareSuccessed() {
    // Does nothing while gameWebView is null.
    if (gameWebView) gameWebView->evaluateJavaScript("cnzz();");
}
