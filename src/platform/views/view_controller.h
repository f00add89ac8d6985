#pragma once
// A view controller: a view loaded on first use (view() runs loadView and then viewDidLoad, once),
// appearance calls, and presenting another controller over its window.
#include <functional>
#include <memory>

#include "platform/views/view.h"

namespace platform {

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view on first access; a viewDidLoad that reads view() again gets the same view.
    const ViewPtr& view();
    bool isViewLoaded() const { return view_ != nullptr; }

    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void didReceiveMemoryWarning() {}

    // Shows `controller`'s view over everything in this controller's window. Refused (false, one log
    // line, no completion) while this controller presents another, when `controller` is presented
    // already, or when this controller's view is in no window. The completion runs on the main loop.
    bool presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, this controller itself
    // from its presenter. The completion runs on the main loop.
    void dismissViewController(bool animated, std::function<void()> completion = {});

    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_; }

protected:
    // Makes the view; the default is a plain view as large as the main screen.
    virtual void loadView();
    void setView(ViewPtr view) { view_ = std::move(view); }

private:
    ViewPtr view_;
    bool loading_ = false;
    std::shared_ptr<ViewController> presented_;
    ViewController* presenting_ = nullptr;
};

}  // namespace platform
