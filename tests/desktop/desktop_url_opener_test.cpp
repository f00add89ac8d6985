// Addresses the client hands to other programs on the desktop.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gtk/session/desktop_url_opener.h"
#include "platform/gtk/session/gtk_platform.h"
#include "start_in_own_process.h"
#include "support/files.h"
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

// A desktop whose only program for addresses is a dialer of the test's own, registered (or not)
// for calls, messages and, to show that they never reach it, schemes that never leave. Its
// applications and settings are folders of the test's, so starts run as processes of their own.
class DesktopHandlers : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& folder : {records, dir.path() / "data/applications", dir.path() / "config"})
            std::filesystem::create_directories(folder);
    }

    // The dialer records each run's arguments in a file of its own: their count, then one per line.
    void registerDialer() {
        const std::filesystem::path dialer = dir.path() / "dialer.sh";
        vorntest::writeFile(dialer, "#!/bin/sh\nout=" + records.string() + R"(/$$
{ echo "$#"; for a in "$@"; do printf '%s\n' "$a"; done; } > "$out.tmp"
mv "$out.tmp" "$out"
)");
        ::chmod(dialer.c_str(), 0700);
        const std::string types =
            "x-scheme-handler/tel;x-scheme-handler/sms;x-scheme-handler/javascript;"
            "x-scheme-handler/about;";
        vorntest::writeFile(dir.path() / "data/applications/vorn-test-dialer.desktop",
                            "[Desktop Entry]\nType=Application\nName=Dialer\nNoDisplay=true\nExec=" + dialer.string() +
                                " %u\nMimeType=" + types + "\n");
        std::string defaults = "[Default Applications]\n";
        for (const char* scheme : {"tel", "sms", "javascript", "about"})
            defaults += std::string("x-scheme-handler/") + scheme + "=vorn-test-dialer.desktop\n";
        vorntest::writeFile(dir.path() / "config/mimeapps.list", defaults);
    }

    desktoptest::StartRun open(const std::vector<std::string>& urls) {
        std::vector<std::string> commands;
        for (const std::string& url : urls) commands.insert(commands.end(), {"open", url});
        const desktoptest::EnvironmentChanges environment = {
            {"XDG_DATA_HOME", (dir.path() / "data").string()},
            {"XDG_DATA_DIRS", (dir.path() / "none").string()},
            {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
            {"XDG_CONFIG_DIRS", (dir.path() / "none").string()},
            {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
            {"XDG_RUNTIME_DIR", std::nullopt},
        };
        desktoptest::StartRun run = desktoptest::startInOwnProcess(dir.path() / "storage", commands, environment);
        EXPECT_TRUE(run.exitedCleanly) << run.log;
        return run;
    }

    // What the dialer's runs recorded (sorted), once `count` of them have, or after about ten seconds.
    std::vector<std::string> dialerRecords(std::size_t count) {
        std::vector<std::string> contents;
        for (int wait = 0; wait < 200; ++wait) {
            contents.clear();
            for (const std::string& name : vorntest::listDir(records))
                if (!name.ends_with(".tmp")) contents.push_back(vorntest::readFile(records / name));
            if (contents.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::sort(contents.begin(), contents.end());
        return contents;
    }

    vorntest::TempDir dir{"vorn-handlers"};
    std::filesystem::path records = dir.path() / "records";
};

TEST_F(DesktopHandlers, CallsAndMessagesReachTheRegisteredProgramAsOneArgumentAndRefusedSchemesNever) {
    registerDialer();
    // Page input a shell would act on must reach the program untouched.
    const std::string call = "tel:+86-10-1234;ext=5$(touch x)";
    const std::string message = "sms:10086?body=a b`id`&c='d'";
    const desktoptest::StartRun run = open({call, message, "javascript:alert(1)", "about:blank"});
    EXPECT_EQ(run.answers, (std::vector<std::string>{"opened", "opened", "not opened", "not opened"})) << run.log;
    std::vector<std::string> expected = {"1\n" + call + "\n", "1\n" + message + "\n"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dialerRecords(2), expected);
}

TEST_F(DesktopHandlers, WithoutARegisteredProgramACallIsNotOpenedWithOneLogLine) {
    const desktoptest::StartRun run = open({"tel:+8610123", "sms:10086"});
    EXPECT_EQ(run.answers, (std::vector<std::string>{"not opened", "not opened"}));
    for (const char* scheme : {"tel", "sms"}) {
        const std::string line = std::string("open URL: no desktop program takes \"") + scheme + "\" addresses";
        const std::size_t first = run.log.find(line);
        EXPECT_NE(first, std::string::npos) << run.log;
        EXPECT_EQ(run.log.find(line, first + 1), std::string::npos) << run.log;
    }
}

}  // namespace
