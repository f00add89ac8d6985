// Addresses the client hands to other programs on the desktop.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gtk/session/desktop_url_opener.h"
#include "platform/gtk/session/gtk_platform.h"
#include "support/temp_dir.h"

namespace {

struct IncomingUrls : platform::ApplicationDelegate {
    std::vector<std::string> urls;
    bool openURL(platform::Application&, const std::string& url, const std::string&) override {
        urls.push_back(url);
        return true;
    }
};

TEST(DesktopUrlOpener, OnlyListedSchemesLeaveAndTheApplicationsOwnComeBackThroughItsRouting) {
    vorntest::TempDir storage{"vorn-desktop"};
    platform::gtk::DesktopOptions options;
    options.storageDir = storage.path();
    options.keychainService = "vorn-tarnu-desktop-test";
    platform::LaunchContext context(platform::gtk::makeDesktopParts(std::move(options)));
    auto incoming = std::make_shared<IncomingUrls>();
    context.application().setDelegate(incoming);
    context.weChat().registerApp("wx0123456789abcdef", "VornTarnu");
    context.weibo().registerApp("123456789");
    auto open = platform::gtk::desktopUrlOpener(context);

    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"javascript:alert(document.cookie)", false},
        {"file:///etc/passwd", false},
        {"data:text/html,<b>x</b>", false},
        {"about:blank", false},
        {"https://www.vorn.localhost/", false},  // not another app's
        {"weixin://dl/business", false},         // no desktop program stands in for WeChat itself
        {"wx0123456789abcdef://oauth?errCode=0&code=abc&state=s", true},
        {"WB123456789://response?x=1", true},  // schemes compare without case
    };
    for (const Case& c : cases) EXPECT_EQ(open(c.url), c.opened) << c.url;

    // The own schemes arrive later, through the application's routing, never inside the call.
    EXPECT_TRUE(incoming->urls.empty());
    context.runLoop().runUntil([&] { return incoming->urls.size() == 2; }, 5);
    EXPECT_EQ(incoming->urls, (std::vector<std::string>{"wx0123456789abcdef://oauth?errCode=0&code=abc&state=s",
                                                        "WB123456789://response?x=1"}));
}

}  // namespace
