#pragma once
// A headless launch with the client's root controller shown in a key window and the game page's
// first load played to its end, without the rest of the start-up (no application delegate, no
// network probe): the stage of the shell's and the login panels' tests. A stage derived from it
// puts stored values in place, then calls showTarnu().
#include <memory>

#include "platform/views/window.h"
#include "shell/tarnu_vc.h"
#include "support/headless_launch.h"
#include "support/headless_stage.h"

namespace vorntest {

class TarnuWindowStage : public HeadlessStage<HeadlessLaunch> {
public:
    tarnuVc& tarnu() { return *tarnu_; }

protected:
    TarnuWindowStage() = default;

    // The controller in a key window of the main screen's size; its page's first load ends.
    void showTarnu();

private:
    // Declared after the launch (in the base): the controller and its views go while it still runs.
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<tarnuVc> tarnu_;
};

}  // namespace vorntest
