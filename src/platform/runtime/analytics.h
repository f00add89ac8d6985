#pragma once
// Stand-in of the usage-analytics SDK: it is started once at launch and records what it was told.
// Nothing leaves the machine.
#include <string>
#include <vector>

namespace platform {

struct AnalyticsConfig {
    std::string appKey;  // secret: never logged
    int scenarioType = 0;
};

class Analytics {
public:
    // The SDK's own console output.
    void setLogEnabled(bool enabled);
    // The configuration that start() is usually given.
    AnalyticsConfig& sharedConfig() { return shared_; }
    // Starts a session with that configuration; writes one log line without the key.
    void start(const AnalyticsConfig& config);

    // ---- what the SDK was told, in order ------------------------------------------------------
    struct Call {
        enum class Kind { SetLogEnabled, Start } kind;
        bool logEnabled = false;  // SetLogEnabled
        AnalyticsConfig config;   // Start
    };
    const std::vector<Call>& calls() const { return calls_; }
    bool started() const { return started_; }
    bool logEnabled() const { return logEnabled_; }

private:
    AnalyticsConfig shared_;
    bool logEnabled_ = true;
    bool started_ = false;
    std::vector<Call> calls_;
};

}  // namespace platform
