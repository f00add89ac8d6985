#pragma once
// One launch with the root controller shown in a key window and the game page's first load played
// to its end, without the rest of the start-up (no network probe): the stage for the shell's tests.
//
//     ShellStage stage({{"sns_auth", "a"}}, "2");  // stored login, LoginType
//     stage.page().postMessage("vnLogout", nullptr);
//     stage.drain();
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_web_view.h"
#include "platform/views/window.h"
#include "shell/tarnu_vc.h"
#include "support/headless_launch.h"

namespace shelltest {

class ShellStage {
public:
    // `stored`: user-defaults entries in place before the controller is built; `loginType`: the
    // keychain's "vnlogintype", none when nullopt.
    explicit ShellStage(const nlohmann::json& stored = nlohmann::json::object(),
                        const std::optional<std::string>& loginType = std::nullopt);
    ~ShellStage();
    ShellStage(const ShellStage&) = delete;
    ShellStage& operator=(const ShellStage&) = delete;

    tarnuVc& tarnu() { return *tarnu_; }
    platform::headless::HeadlessWebView& page();
    platform::LaunchContext& context() { return launch_.context(); }
    void drain();

    // The stored user-defaults text under `key`; nullopt when absent or not a text.
    std::optional<std::string> stored(const std::string& key);
    // The "Cookie" header of the page's load number `index`; nullopt when it has none.
    std::optional<std::string> cookieHeaderOfLoad(std::size_t index);
    std::size_t loadCount() { return page().loads().size(); }
    std::size_t scriptCount() { return page().evaluatedScripts().size(); }

private:
    vorntest::HeadlessLaunch launch_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<tarnuVc> tarnu_;
};

}  // namespace shelltest
