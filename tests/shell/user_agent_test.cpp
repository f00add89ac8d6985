// The user agent the game page and its servers see: the engine's own, then the client's fields.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "platform/launch/launch_context.h"
#include "support/client_launch.h"

namespace {

// E.g. engine "Engine/1.0 (Test)", version "1.00" and wx "NO" give "Engine/1.0 (Test);aid:" plus
// the profile's Aid plus ";vorntarnuqy:1.00;wxInstalled:NO;webLoginhidden:YES;".
std::string expectedAgent(const std::string& engine, const std::string& version, const std::string& wx) {
    return engine + ";aid:" + AppSettings::Get().Aid + ";vorntarnuqy:" + version + ";wxInstalled:" + wx +
           ";webLoginhidden:YES;";
}

TEST(UserAgent, CarriesTheBuildVersionWithTwoDecimalsAndWhetherWeChatIsInstalled) {
    struct Case {
        nlohmann::json version;  // CFBundleVersion; null: none
        const char* field;
        bool weChat;
    };
    // The version field has two decimals: "12" gives "12.00", "2.345" rounds to "2.35", "1.0.3"
    // gives "1.00", and a missing or non-numeric version gives "0.00".
    const Case cases[] = {
        {"1.0.3", "1.00", false}, {"12", "12.00", true},   {"1.2", "1.20", false},
        {nullptr, "0.00", true},  {"beta", "0.00", false}, {"2.345", "2.35", false},
    };
    for (const Case& c : cases) {
        nlohmann::json info = {{"CFBundleVersion", c.version}};
        // The null case leaves CFBundleVersion out of the dictionary rather than storing a null
        // under it.
        if (c.version.is_null()) info = nlohmann::json::object();
        vorntest::ClientLaunch client({.bundleInfo = info});
        // The engine's agent and the WeChat state are set before start() so that the launch reads
        // them.
        client.launch().controls().setEngineUserAgent("Engine/1.0 (Test)");
        client.context().weChat().setAppInstalled(c.weChat);
        client.start();

        const std::string expected = expectedAgent("Engine/1.0 (Test)", c.field, c.weChat ? "YES" : "NO");
        EXPECT_EQ(client.tarnu().gameWebView->userAgent(), expected) << c.version;
        // The same string must also be stored in the user defaults under "UserAgent".
        EXPECT_EQ(client.context().userDefaults().string("UserAgent"), expected) << c.version;
    }
}

TEST(UserAgent, IsARegisteredDefaultMadeAfreshAtEveryLaunch) {
    vorntest::ClientLaunch client;
    client.context().weChat().setAppInstalled(true);
    client.start();
    ASSERT_NE(client.tarnu().gameWebView->userAgent().find("wxInstalled:YES"), std::string::npos);

    // WeChat removed meanwhile: the next launch says so, nothing stale comes back from disk.
    client.relaunch(false);
    // After a relaunch without the client nothing is stored under "UserAgent", so the next start
    // builds the agent from the current WeChat state.
    EXPECT_EQ(client.context().userDefaults().string("UserAgent"), std::nullopt);
    client.context().weChat().setAppInstalled(false);
    client.start();
    EXPECT_NE(client.tarnu().gameWebView->userAgent().find("wxInstalled:NO;webLoginhidden:YES;"), std::string::npos);
}

}  // namespace
