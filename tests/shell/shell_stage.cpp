#include "shell_stage.h"

#include <stdexcept>

#include "platform/launch/launch_context.h"
#include "support/cookie_header.h"

namespace shelltest {

ShellStage::ShellStage(const nlohmann::json& stored, const std::optional<std::string>& loginType) {
    for (const auto& [key, value] : stored.items()) context().userDefaults().set(key, value);
    if (loginType) context().keychain().set("vnlogintype", *loginType);
    showTarnu();
}

platform::headless::HeadlessWebView& ShellStage::page() {
    auto view = controls().webView();
    if (!view) throw std::logic_error("ShellStage: no web view");
    return *view;
}

std::optional<std::string> ShellStage::stored(const std::string& key) { return context().userDefaults().string(key); }

std::optional<std::string> ShellStage::cookieHeaderOfLoad(std::size_t index) {
    const auto& loads = page().loads();
    if (index >= loads.size()) throw std::out_of_range("ShellStage: no such load");
    return vorntest::cookieHeader(loads[index]);
}

}  // namespace shelltest
