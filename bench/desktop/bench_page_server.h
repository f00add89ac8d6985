#pragma once
// The stand-in on the demo profile's ports with the bench page in place of the sample game page.
// It notes when the page is asked for, collects the page's reports, and holds the page's bridge
// trips until the harness lets them go (so that nothing runs while the idle figures are taken).
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "maker/stand_in_server.h"

namespace bench {

// Bridge trips are timed in batches: the page's timer is cut to a millisecond when the page is not
// cross-origin isolated (as a game page is not), so one trip is far below its step.
constexpr int kTripBatches = 40;
constexpr int kTripsPerBatch = 100;
constexpr const char* kPagePath = "/server/tarnu-1.html";

class BenchPageServer {
public:
    BenchPageServer();

    void reset();
    // When the page was first asked for (monotonicMicros), once it has been.
    std::optional<long long> waitForPageRequest();
    std::optional<nlohmann::json> waitForReport(const std::string& event);
    void letTripsGo();

private:
    maker::StandInServer server_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<long long> pageAsked_;
    std::map<std::string, nlohmann::json> reports_;
    bool go_ = false;
};

}  // namespace bench
