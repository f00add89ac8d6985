#include "support/stage.h"

#include <stdexcept>
#include <utility>

namespace vorntest {

Stage::Stage(std::optional<maker::StandInOptions> server) {
    if (server) server_ = std::make_unique<maker::StandInServer>(std::move(*server));
}

Stage::~Stage() = default;

maker::StandInServer& Stage::server() {
    if (!server_) throw std::logic_error("Stage: this stage has no stand-in server");
    return *server_;
}

// Reuses the non-const lookup so the const form throws in the same way.
const maker::StandInServer& Stage::server() const { return const_cast<Stage&>(*this).server(); }

// runLoop() is a pure virtual, so waiting works only once the derived stage is fully built.
bool Stage::waitFor(const std::function<bool()>& done, double seconds) { return runLoop().runUntil(done, seconds); }

// The predicate never answers true, so the loop runs for the whole time.
void Stage::idle(double seconds) {
    (void)waitFor([] { return false; }, seconds);
}

LaunchOptions Stage::launchOptions() const {
    LaunchOptions options;
    if (server_) options.connectTo = server_->connectTo();
    options.storageDir = storageDir_;
    return options;
}

}  // namespace vorntest
