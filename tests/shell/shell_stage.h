#pragma once
// One launch with the root controller shown in a key window and the game page's first load played
// to its end, without the rest of the start-up (no network probe): the stage for the shell's tests.
//
//     ShellStage stage({{"sns_auth", "a"}}, "2");  // stored login, LoginType
//     stage.page().postMessage("vnLogout", nullptr);
//     stage.drain();
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/headless/headless_web_view.h"
#include "platform/views/window.h"
#include "support/tarnu_window_stage.h"

namespace shelltest {

class ShellStage : public vorntest::TarnuWindowStage {
public:
    // `stored`: user-defaults entries in place before the controller is built; `loginType`: the
    // keychain's "vnlogintype", none when nullopt.
    explicit ShellStage(const nlohmann::json& stored = nlohmann::json::object(),
                        const std::optional<std::string>& loginType = std::nullopt);

    platform::headless::HeadlessWebView& page();

    // The stored user-defaults text under `key`; nullopt when absent or not a text.
    std::optional<std::string> stored(const std::string& key);
    // The "Cookie" header of the page's load number `index`; nullopt when it has none.
    std::optional<std::string> cookieHeaderOfLoad(std::size_t index);
    std::size_t loadCount() { return page().loads().size(); }
    std::size_t scriptCount() { return page().evaluatedScripts().size(); }
};

}  // namespace shelltest
