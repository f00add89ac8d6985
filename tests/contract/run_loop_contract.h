#pragma once
// The main run loop's contract (platform/runtime/run_loop.h), for every backend: tasks in the order posted
// and never inside post(), posts from any thread, timers until cancelled, runUntil's time-out, and
// a loop that goes taking its unrun work with it.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "contract/backend_name.h"
#include "platform/runtime/run_loop.h"

namespace contract {

struct RunLoopBackend {
    std::string name;
    std::function<std::unique_ptr<platform::RunLoop>()> make;  // the calling thread is its main thread
    // Runs the loop's tasks and timers until `done`, its clock moving at most `seconds` meanwhile.
    std::function<bool(platform::RunLoop&, const std::function<bool()>& done, double seconds)> runTimersUntil;
    // The clock moves only when a test moves it (headless): runUntil then neither fires timers nor
    // moves the clock. Otherwise the clock is the real one, and runUntil fires what falls due.
    bool virtualClock = false;
};
inline void PrintTo(const RunLoopBackend& backend, std::ostream* out) { *out << backend.name; }

class RunLoopContract : public ::testing::TestWithParam<RunLoopBackend> {};

}  // namespace contract
