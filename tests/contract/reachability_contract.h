#pragma once
// The reachability monitor's contract (platform/net/reachability.h), for every backend: a change
// reaches the started monitors on the main loop, never inside what caused it (where the backend is
// the one that defers it), and never a monitor that is gone.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "contract/backend_name.h"
#include "platform/net/reachability.h"
#include "platform/runtime/run_loop.h"

namespace contract {

// One backend's monitors, and the network under them played by the test.
class ReachabilityStage {
public:
    virtual ~ReachabilityStage() = default;
    virtual platform::RunLoop& loop() = 0;
    virtual std::unique_ptr<platform::Reachability> monitor(const std::string& host) = 0;
    // Whether `host` can be reached changes; its reports come later, on the loop.
    virtual void change(const std::string& host) = 0;
    // Runs the loop until every report of the changes so far has been made.
    virtual void settle() = 0;
};

struct ReachabilityBackend {
    std::string name;
    std::function<std::unique_ptr<ReachabilityStage>()> make;
    // A change is told only to the monitors of its host. Otherwise (GIO) the backend knows of the
    // network as a whole, and every started monitor hears of every change.
    bool perHost = true;
    // The backend itself posts each report to the loop, so none is made inside the call that caused
    // the change. Otherwise (GIO) the backend reports inside the monitor's signal, which GIO emits
    // later from the main context; the stage plays that part, and a report inside change() would
    // show a fault of the stage, not of the backend.
    bool reportsLater = true;
};
inline void PrintTo(const ReachabilityBackend& backend, std::ostream* out) { *out << backend.name; }

class ReachabilityContract : public ::testing::TestWithParam<ReachabilityBackend> {};

}  // namespace contract
