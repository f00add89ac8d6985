// The user agent that announces the client to the game page and its servers. It is a registered
// default, so it is never written to disk and is made afresh at every launch.
#include <string>

#include <nlohmann/json.hpp>

#include "core/app_settings.h"
#include "core/number_text.h"
#include "platform/launch/launch_context.h"
#include "shell/tarnu_vc.h"

namespace {

// The build version's leading number, as the platform's floatValue reads it; 0 when missing.
float bundleVersionValue(const nlohmann::json& version) {
    if (version.is_string()) return core::floatValue(version.get_ref<const std::string&>());
    if (version.is_number()) return version.get<float>();
    return 0.0f;
}

}  // namespace

void tarnuVc::initAgent() {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    const std::string wxInstalled = launch.weChat().isWXAppInstalled() ? "YES" : "NO";
    const std::string engineAgent = launch.defaultUserAgent();
    const float version = bundleVersionValue(launch.bundle().infoValue("CFBundleVersion"));

    const std::string text = engineAgent + ";aid:" + AppSettings::Get().Aid +
                             ";vorntarnuqy:" + core::formatFixed(version, 2) + ";wxInstalled:" + wxInstalled +
                             ";webLoginhidden:YES;";
    launch.userDefaults().registerDefaults({{"UserAgent", text}});
}
