#include "core/vorn_count_down_button.h"

#include <utility>

#include "platform/launch/launch_context.h"

std::shared_ptr<VornCountDownButton> VornCountDownButton::make(platform::ButtonType type, platform::Rect frame) {
    return std::make_shared<VornCountDownButton>(frame, type);
}

VornCountDownButton::VornCountDownButton(platform::Rect frame, platform::ButtonType type) : Button(frame, type) {}

void VornCountDownButton::addToucheHandler(TouchedDownBlock handler) {
    touchedDownBlock_ = std::move(handler);
    // The same target and action again adds no second entry, so a tap runs the handler once.
    addTarget(
        this, "touched:", [this](platform::Control& sender) { touched(sender); },
        platform::ControlEvent::TouchUpInside);
}

void VornCountDownButton::touched(platform::Control& sender) {
    // A copy: the handler may install another one while it runs.
    TouchedDownBlock handler = touchedDownBlock_;
    if (handler) handler(*this, sender.tag());
}

void VornCountDownButton::startWithSecond(std::int32_t second) {
    cancelTimer();
    totalSecond_ = second;
    second_ = second;

    // The timer holds the button while it counts, so the countdown goes on whoever else lets go.
    auto self = std::static_pointer_cast<VornCountDownButton>(shared_from_this());
    timerLoop_ = &platform::LaunchContext::current().runLoop();
    if (second < 1) {
        // Nothing to count: end on the next turn of the loop, after the caller has had the chance
        // to install its callbacks, instead of ticking below zero forever.
        timer_ = timerLoop_->addTimer(0, false, [self] { self->timerStart(); });
        return;
    }
    timer_ = timerLoop_->addTimer(kTickSeconds, true, [self] { self->timerStart(); });
}

void VornCountDownButton::timerStart() {
    if (second_ <= 1) {
        stop();
        return;
    }
    --second_;
    DidChangeBlock block = didChangeBlock_;
    setTitle(block ? block(*this, second_) : std::to_string(second_) + "秒");
}

void VornCountDownButton::stop() {
    if (!timer_) return;
    cancelTimer();
    second_ = totalSecond_;
    DidFinishedBlock block = didFinishedBlock_;
    setTitle(block ? block(*this, totalSecond_) : std::string("重新获取"));
}

void VornCountDownButton::didChange(DidChangeBlock block) { didChangeBlock_ = std::move(block); }

void VornCountDownButton::didFinished(DidFinishedBlock block) { didFinishedBlock_ = std::move(block); }

void VornCountDownButton::cancelTimer() {
    if (!timer_) return;
    // A one-shot timer is gone once it fired; cancelling a gone timer is a no-op on every loop.
    timerLoop_->cancelTimer(*timer_);
    timer_.reset();
    timerLoop_ = nullptr;
}
