#pragma once
// What every test stage shares: a private storage directory that its launches and relaunches keep,
// the loopback stand-in of the maker's servers for the stages that talk to them, and waiting on the
// main run loop. A stage derives from it and keeps only what is its own. The base is built first
// and goes last, so the stand-in listens before the stage's launch is made and outlives it.
//
//     class OrderStage : public vorntest::HeadlessStage<vorntest::HeadlessLaunch> {
//     public:
//         OrderStage() : HeadlessStage(vorntest::standInOptions()) {}
//     };
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "maker/stand_in_server.h"
#include "platform/runtime/run_loop.h"
#include "support/headless_launch.h"
#include "support/temp_dir.h"

namespace vorntest {

class Stage {
public:
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // The stand-in; throws std::logic_error on a stage made without one.
    maker::StandInServer& server();
    const maker::StandInServer& server() const;
    // The stage's private temporary directory, removed with it: room for a test's own files.
    const std::filesystem::path& tempDir() const { return storage_.path(); }
    // Where the stage's launches keep their stores (inside the temporary directory, made by the
    // first launch).
    const std::filesystem::path& storageDir() const { return storageDir_; }

    // Runs the main loop until `done` answers true or `seconds` of real time pass; whether it did.
    bool waitFor(const std::function<bool()>& done, double seconds = 30);
    // Runs the main loop for `seconds` of real time with nothing to stop it early: lets what is
    // still on its way arrive, or shows that nothing happens meanwhile.
    void idle(double seconds);

protected:
    // `server`: the stand-in's options; none: the stage talks to no server.
    explicit Stage(std::optional<maker::StandInOptions> server = std::nullopt);
    virtual ~Stage();

    // The loop the stage's launch runs its main-thread work on.
    virtual platform::RunLoop& runLoop() = 0;

    // A headless launch over the stage's storage whose requests reach the stand-in, when it has one.
    LaunchOptions launchOptions() const;

private:
    TempDir storage_{"vorn-stage"};
    std::filesystem::path storageDir_ = storage_.path() / "storage";
    std::unique_ptr<maker::StandInServer> server_;
};

}  // namespace vorntest
