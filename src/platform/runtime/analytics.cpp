/*
 * Records each call in calls_ while tracking the log switch and whether a session started.
 */
#include "platform/runtime/analytics.h"

#include "platform/runtime/log.h"

namespace platform {

void Analytics::setLogEnabled(bool enabled) {
    logEnabled_ = enabled;
    calls_.push_back({Call::Kind::SetLogEnabled, enabled, {}});
}

void Analytics::start(const AnalyticsConfig& config) {
    started_ = true;
    // Start records the log switch as it stands at that moment.
    calls_.push_back({Call::Kind::Start, logEnabled_, config});
    log("analytics: session started, scenario " + std::to_string(config.scenarioType) +
        (config.appKey.empty() ? ", no app key" : ""));
}

}  // namespace platform
