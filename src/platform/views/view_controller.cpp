/*
 * Loads a controller's view on first use and presents or dismisses other controllers over the
 * presenter's window. A presenter owns its presented controller through presented_, and the
 * presented one points back with a raw presenting_ pointer, which the destructor clears. Dismissal
 * first takes down anything the leaving controller itself presents. Appearance calls bracket
 * adding and removing the view, and completions go through later().
 */
#include "platform/views/view_controller.h"

#include <utility>

#include "platform/runtime/log.h"
#include "platform/runtime/run_loop.h"
#include "platform/runtime/running_launch.h"
#include "platform/views/screen.h"
#include "platform/views/window.h"

namespace platform {

namespace {

// Completions of presenting and dismissing come from the main loop, as after the phone's transition.
void later(std::function<void()> completion) {
    // An empty completion is dropped. Outside a running launch the completion runs at once, before
    // present or dismiss returns.
    if (!completion) return;
    if (launchRunning()) RunLoop::main().post(std::move(completion));
    else completion();
}

}  // namespace

ViewController::~ViewController() {
    // Only the raw back pointer needs clearing, because other shared references may keep the
    // presented controller alive after this one.
    if (presented_) presented_->presenting_ = nullptr;
}

const ViewPtr& ViewController::view() {
    // loading_ stops re-entry, so a loadView that reads view() gets null instead of recursing. A
    // loadView that sets nothing still leaves a full-screen view. viewDidLoad runs after loading_
    // is cleared, so its own view() calls return the loaded view.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_) view_ = std::make_shared<View>(Screen::mainBounds());
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() { view_ = std::make_shared<View>(Screen::mainBounds()); }

bool ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    if (!controller) return false;
    if (presented_) {
        log("ViewController: already presenting a controller; the new one is not shown");
        return false;
    }
    // presenting_ holds a single back pointer, so a controller that already has a presenter, or
    // this controller itself, cannot be presented.
    if (controller->presenting_ || controller.get() == this) {
        log("ViewController: that controller is presented already");
        return false;
    }
    // isViewLoaded is checked first, so the view is not loaded just to find that it has no window.
    Window* window = isViewLoaded() ? view_->window() : nullptr;
    if (!window) {
        log("ViewController: cannot present from a view that is in no window");
        return false;
    }
    // The links are set before controller->view(), so the presented controller's viewDidLoad
    // already sees its presenter.
    presented_ = controller;
    controller->presenting_ = this;
    const ViewPtr& shown = controller->view();
    shown->setFrame(window->bounds());
    controller->viewWillAppear(animated);
    window->addSubview(shown);
    controller->viewDidAppear(animated);
    later(std::move(completion));
    return true;
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    if (!presented_) {
        // With nothing presented, the call goes up to the presenter, which dismisses this
        // controller. With no presenter, nothing happens and the completion never runs.
        if (presenting_) presenting_->dismissViewController(animated, std::move(completion));
        return;
    }
    // Whatever the presented controller presents goes with it.
    std::shared_ptr<ViewController> leaving = std::move(presented_);
    presented_.reset();
    // Dismissal goes depth first: the leaving controller's own presented controller goes before
    // it, without a completion.
    if (leaving->presented_) leaving->dismissViewController(animated, {});
    leaving->presenting_ = nullptr;
    leaving->viewWillDisappear(animated);
    if (leaving->isViewLoaded()) leaving->view_->removeFromSuperview();
    leaving->viewDidDisappear(animated);
    later(std::move(completion));
}

}  // namespace platform
