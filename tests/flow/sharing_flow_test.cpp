// The page's shares ("iosShare"): which app each type reaches with what, what the player is told
// when QQ does not take one, and the page's cnzz() once per share reported done.
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "flow/social_stage.h"
#include "platform/launch/launch_context.h"
#include "platform/social/compose_view_controller.h"
#include "support/view_queries.h"

using flowtest::SocialDevice;
using flowtest::SocialStage;
using platform::ComposeResult;

namespace {

// One fixed set of share fields shared by every test, so stored values and what reaches each app
// can be compared against them.
const std::string kShareTitle = "远征 Title";
const std::string kDesc = "快来一起玩 desc";
const std::string kIcon = "http://img.vorn.localhost/icon.png";
const std::string kLink = "http://www.vorn.localhost/share?from=1&x=2";

// Builds an iosShare body from the fixed fields. A null type leaves the "type" key out entirely
// rather than sending null.
nlohmann::json shareBody(const nlohmann::json& type) {
    nlohmann::json body = {{"title", kShareTitle}, {"desc", kDesc}, {"imgurl", kIcon}, {"link", kLink}};
    if (!type.is_null()) body["type"] = type;
    return body;
}

// Keeps only the message sends from everything WeChat received, skipping auth requests, in the
// order they were sent.
std::vector<platform::WeChatSendMessageRequest> weChatShares(SocialStage& stage) {
    std::vector<platform::WeChatSendMessageRequest> shares;
    for (const platform::WeChatRequest& request : stage.apps().weChatRequests())
        if (const auto* share = std::get_if<platform::WeChatSendMessageRequest>(&request)) shares.push_back(*share);
    return shares;
}

// pageScripts holds every script run so far, so the count is cumulative over the stage's life. Any
// script other than "cnzz();" fails the test but is not counted.
std::size_t cnzzRuns(SocialStage& stage) {
    std::size_t runs = 0;
    for (const std::string& script : stage.pageScripts()) {
        EXPECT_EQ(script, "cnzz();");
        runs += script == "cnzz();";
    }
    return runs;
}

// None means no app receives anything.
enum class Target { None, WeChatChat, WeChatMoments, Qq, Weibo };

TEST(SharingFlow, TheTypeDecidesWhereTheShareGoes) {
    struct Case {
        nlohmann::json type;
        Target target;
    };
    // Numeric strings, including one with a trailing space, are read as their number. 3.7 goes to
    // QQ, so fractions are truncated. Zero, negatives, 5, non-numeric text and null reach nothing.
    // 4294967297 is 2^32 + 1 and also reaches nothing, so a large value is not reduced to 32 bits,
    // where it would become 1.
    const Case cases[] = {
        {1, Target::WeChatChat},
        {2, Target::WeChatMoments},
        {3, Target::Qq},
        {4, Target::Weibo},
        {"2", Target::WeChatMoments},
        {"4 ", Target::Weibo},
        {3.7, Target::Qq},
        {5, Target::None},
        {0, Target::None},
        {-1, Target::None},
        {"qq", Target::None},
        {nullptr, Target::None},
        {4294967297.0, Target::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + c.type.dump());
        SocialStage stage;
        ASSERT_TRUE(stage.postFromPage("iosShare", shareBody(c.type)));

        const auto weChat = weChatShares(stage);
        const auto& qq = stage.apps().qqShares();
        platform::ComposeViewController* composer = stage.apps().composer();
        // At most one route may receive the share: the three size checks together fail if a type
        // reaches a second app.
        const bool toWeChat = c.target == Target::WeChatChat || c.target == Target::WeChatMoments;
        ASSERT_EQ(weChat.size(), toWeChat ? 1u : 0u);
        ASSERT_EQ(qq.size(), c.target == Target::Qq ? 1u : 0u);
        ASSERT_EQ(composer != nullptr, c.target == Target::Weibo);
        if (toWeChat) {
            const bool moments = c.target == Target::WeChatMoments;
            // Chat and moments share one request type and differ only in the scene.
            EXPECT_EQ(weChat[0].scene, moments ? platform::kWeChatSceneTimeline : platform::kWeChatSceneSession);
            EXPECT_FALSE(weChat[0].textOnly);
            // Moments show only the title: it carries the description there.
            EXPECT_EQ(weChat[0].message.title, moments ? kDesc : kShareTitle);
            EXPECT_EQ(weChat[0].message.description, kDesc);
            EXPECT_EQ(weChat[0].message.webpageUrl, kLink);
            // No thumbnail is attached to WeChat shares even though an image URL was given.
            EXPECT_EQ(weChat[0].message.thumbImage, nullptr);
        }
        if (!qq.empty()) {
            EXPECT_EQ(qq[0].url, kLink);
            EXPECT_EQ(qq[0].title, kShareTitle);
            EXPECT_EQ(qq[0].description, kDesc);
            EXPECT_EQ(qq[0].previewImageUrl, kIcon);
        }
        if (composer) {
            EXPECT_EQ(composer->serviceType(), platform::kServiceTypeSinaWeibo);
            // Weibo gets the description and link joined by one space as its starting text, with
            // no image.
            EXPECT_EQ(composer->initialText(), kDesc + " " + kLink);
            EXPECT_TRUE(composer->images().empty());
        }
        // Neither a successful route nor an unknown type raises an alert.
        EXPECT_EQ(vorntest::topAlert(), nullptr);
        // Stored whatever happened.
        EXPECT_EQ(stage.tarnu().shareTitle, kShareTitle);
        EXPECT_EQ(stage.tarnu().shareDesc, kDesc);
        EXPECT_EQ(stage.tarnu().shareIcon, kIcon);
        EXPECT_EQ(stage.tarnu().shareLink, kLink);
    }
}

TEST(SharingFlow, AnEmptyFieldStopsTheShare) {
    struct Case {
        const char* field;
        // Each case blanks a single field of an otherwise full body, using a different share type
        // each time.
        nlohmann::json value;  // a discarded value: the key goes
        int type;
    };
    const Case cases[] = {
        {"imgurl", "", 1},    {"link", "  \n\t", 3},  {"title", nlohmann::json::value_t::discarded, 2},
        {"desc", nullptr, 4}, {"title", "(null)", 3}, {"desc", 12, 1},
        {"link", "", 4},      {"imgurl", " ", 3},
    };
    // All cases run on one stage. The checks after the loop therefore cover every case at once:
    // none of the eight posts reached any app.
    SocialStage stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.dump() + " type " + std::to_string(c.type));
        nlohmann::json body = shareBody(c.type);
        // A discarded JSON value is the marker for removing the key instead of setting it.
        if (c.value.is_discarded()) body.erase(c.field);
        else body[c.field] = c.value;
        ASSERT_TRUE(stage.postFromPage("iosShare", body));
        // The fields keep what the body gave, texts only.
        const auto given = [&body](const char* key) -> std::optional<std::string> {
            const auto found = body.find(key);
            if (found == body.end() || !found->is_string()) return std::nullopt;
            return found->get<std::string>();
        };
        EXPECT_EQ(stage.tarnu().shareTitle, given("title"));
        EXPECT_EQ(stage.tarnu().shareDesc, given("desc"));
        EXPECT_EQ(stage.tarnu().shareIcon, given("imgurl"));
        EXPECT_EQ(stage.tarnu().shareLink, given("link"));
    }
    EXPECT_TRUE(weChatShares(stage).empty());
    EXPECT_TRUE(stage.client().context().qq().sentMessages().empty());
    EXPECT_EQ(stage.apps().composer(), nullptr);
    EXPECT_EQ(vorntest::topAlert(), nullptr);
}

TEST(SharingFlow, QqSendResultsShowTheirAlert) {
    struct Case {
        int result;
        std::optional<std::string> message;
    };
    // Codes 3, 4 and 5 share one message. Success (0), 7, 8 and -2 show nothing, so unlisted codes
    // stay silent.
    const Case cases[] = {
        {-1, "发送失败"},    {0, std::nullopt},
        {1, "未安装手Q"},    {2, "API接口不支持"},
        {3, "发送参数错误"}, {4, "发送参数错误"},
        {5, "发送参数错误"}, {6, "App未注册"},
        {7, std::nullopt},   {10002, "当前QQ版本太低，需要更新"},
        {8, std::nullopt},   {-2, std::nullopt},
    };
    SocialStage stage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The result applies to the next QQ send only, so it is set before every post.
        stage.client().context().qq().setNextSendResult(c.result);
        ASSERT_TRUE(stage.postFromPage("iosShare", shareBody(3)));
        if (!c.message) {
            EXPECT_EQ(vorntest::topAlert(), nullptr);
            continue;
        }
        EXPECT_EQ(vorntest::topAlertTitle(), "Error");
        EXPECT_EQ(vorntest::topAlertMessage(), c.message);
        EXPECT_EQ(vorntest::topAlertButtons(), std::vector<std::string>{"取消"});
        // The alert is dismissed and the loop drained so the next case starts with no alert on
        // top.
        EXPECT_TRUE(vorntest::answerAlert("取消"));
        stage.client().drain();
    }
    // A send result alone is never a completed share, so none of these posts runs cnzz().
    EXPECT_EQ(cnzzRuns(stage), 0u);
}

TEST(SharingFlow, QqFallsBackToTheDefaultPreviewImage) {
    SocialStage stage;
    tarnuVc& tarnu = stage.tarnu();
    tarnu.shareTitle = kShareTitle;
    tarnu.shareDesc = kDesc;
    tarnu.shareLink = kLink;
    // An icon of only a space counts as empty. QQ then uses the configured default preview, and
    // the default is also written back into shareIcon.
    tarnu.shareIcon = " ";
    tarnu.gotoShareQQ();
    ASSERT_EQ(stage.apps().qqShares().size(), 1u);
    EXPECT_EQ(stage.apps().qqShares()[0].previewImageUrl, AppSettings::Get().QqShareDefaultIcon);
    EXPECT_EQ(tarnu.shareIcon, AppSettings::Get().QqShareDefaultIcon);
}

TEST(SharingFlow, CnzzRunsOncePerShareReportedDoneAndNeverForOneCancelled) {
    struct Step {
        const char* what;
        int type;
        std::function<bool(SocialStage&)> answer;
        std::size_t cnzzAfter;
    };
    // The counts are cumulative across steps. Only the WeChat result 0, the QQ result "0" and the
    // Weibo Done increase them; cancellations and failures leave the count where it was.
    const Step steps[] = {
        {"WeChat chat sent", 1, [](SocialStage& s) { return s.apps().answerWeChatShare(0); }, 1},
        {"WeChat moments cancelled", 2,
         [](SocialStage& s) { return s.apps().answerWeChatShare(platform::kWeChatErrUserCancel); }, 1},
        {"WeChat failed", 1, [](SocialStage& s) { return s.apps().answerWeChatShare(platform::kWeChatErrSentFail); },
         1},
        {"QQ shared", 3, [](SocialStage& s) { return s.apps().answerQqShare("0"); }, 2},
        {"QQ cancelled", 3, [](SocialStage& s) { return s.apps().answerQqShare("-4"); }, 2},
        {"Weibo posted", 4, [](SocialStage& s) { return s.apps().finishComposer(ComposeResult::Done); }, 3},
        {"Weibo cancelled", 4, [](SocialStage& s) { return s.apps().finishComposer(ComposeResult::Cancelled); }, 3},
        {"WeChat moments sent", 2, [](SocialStage& s) { return s.apps().answerWeChatShare(0); }, 4},
    };
    SocialStage stage;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(stage.postFromPage("iosShare", shareBody(step.type)));
        ASSERT_TRUE(step.answer(stage)) << "the app got no share";
        stage.client().drain();
        EXPECT_EQ(cnzzRuns(stage), step.cnzzAfter);
        // The composer is cleared after every Weibo answer, and stays null for the other apps.
        EXPECT_EQ(stage.apps().composer(), nullptr) << "the composer goes when answered";
    }

    // Two shares outstanding at once: each reported one counts.
    ASSERT_TRUE(stage.postFromPage("iosShare", shareBody(1)));
    // The two shares are answered in the reverse order of posting. Both still count, taking the
    // total from 4 to 6.
    ASSERT_TRUE(stage.postFromPage("iosShare", shareBody(3)));
    ASSERT_TRUE(stage.apps().answerQqShare("0"));
    ASSERT_TRUE(stage.apps().answerWeChatShare(0));
    stage.client().drain();
    EXPECT_EQ(cnzzRuns(stage), 6u);
}

TEST(SharingFlow, WeiboNeedsTheSystemsAccountAndKeepsAnOverlongLink) {
    {
        // Without a system Weibo account no composer is created and nothing is presented over the
        // view.
        SocialStage stage(SocialDevice{.weiboAccount = false});
        ASSERT_TRUE(stage.postFromPage("iosShare", shareBody(4)));
        EXPECT_EQ(stage.apps().composer(), nullptr);
        EXPECT_EQ(stage.tarnu().presentedViewController(), nullptr);
    }
    SocialStage stage;
    nlohmann::json body = shareBody(4);
    // The link is 228 characters long: a 28-character prefix plus 200 'q's.
    const std::string longLink = "http://www.vorn.localhost/s?" + std::string(200, 'q');
    body["link"] = longLink;
    ASSERT_TRUE(stage.postFromPage("iosShare", body));
    ASSERT_NE(stage.apps().composer(), nullptr);
    // With a link this long, the starting text is a single space followed by the whole link, so
    // the description is left out while the link is kept intact.
    EXPECT_EQ(stage.apps().composer()->initialText(), " " + longLink);
    // The player sees the sheet and posts through its button.
    EXPECT_TRUE(vorntest::isTextVisible(" " + longLink));
    // Posting through the sheet's own button counts as Done: the composer goes and cnzz() runs
    // once.
    EXPECT_TRUE(vorntest::tapButton(platform::ComposeViewController::kPostTitle));
    stage.client().drain();
    EXPECT_EQ(stage.apps().composer(), nullptr);
    EXPECT_EQ(cnzzRuns(stage), 1u);
}

TEST(SharingFlow, TheShareSheetOffersWeChatOnlyWhenInstalledAndSharesFromIt) {
    for (const bool weChat : {true, false}) {
        SCOPED_TRACE(weChat ? "WeChat installed" : "no WeChat");
        SocialStage stage(SocialDevice{.weChat = weChat});
        tarnuVc& tarnu = stage.tarnu();
        // Nothing makes the sheet's container: showing it does nothing.
        tarnu.showShareView();
        tarnu.loadShareSubView();

        tarnu.shareView = std::make_shared<platform::View>(tarnu.view()->bounds());
        tarnu.view()->addSubview(tarnu.shareView);
        tarnu.loadShareSubView();
        tarnu.loadShareSubView();  // built again, not added twice
        // Tags 1 and 2 are the WeChat entries and appear only when WeChat is installed. Tags 3 and
        // 4 are always present.
        for (long tag : {1L, 2L}) EXPECT_EQ(vorntest::findByTag(tag, tarnu.shareView.get()) != nullptr, weChat) << tag;
        EXPECT_NE(vorntest::findByTag(3, tarnu.shareView.get()), nullptr);
        EXPECT_NE(vorntest::findByTag(4, tarnu.shareView.get()), nullptr);
        EXPECT_TRUE(vorntest::isTextVisible("分享到"));
        std::size_t buttons = 0;
        for (platform::View* view : vorntest::allViews(tarnu.shareView.get()))
            buttons += dynamic_cast<platform::Button*>(view) != nullptr;
        // One button beyond the tagged share entries is present in either case: 5 with WeChat, 3
        // without.
        EXPECT_EQ(buttons, weChat ? 5u : 3u);

        tarnu.shareTitle = kShareTitle;
        tarnu.shareDesc = kDesc;
        tarnu.shareIcon = kIcon;
        tarnu.shareLink = kLink;
        // Tapping tag 3 sends the stored fields to QQ and hides the sheet.
        ASSERT_TRUE(vorntest::tapTag(3));
        EXPECT_EQ(stage.apps().qqShares().size(), 1u);
        EXPECT_TRUE(tarnu.shareView->hidden());
    }
}

}  // namespace
