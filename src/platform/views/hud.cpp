/*
 * Builds the HUD's view tree once in the constructor and lays it out again whenever the label,
 * mode, squareness, custom view or frame changes. layout centres a panel sized to its content,
 * with the indicator or custom view placed above the label. show and hide change alpha through
 * animateViews, and showing_ decides whether a finished fade-out may go on to remove the HUD.
 */
#include "platform/views/hud.h"

#include <algorithm>

#include "platform/runtime/run_loop.h"
#include "platform/runtime/running_launch.h"
#include "platform/views/activity_indicator.h"
#include "platform/views/animation.h"
#include "platform/views/label.h"
#include "platform/views/text_measure.h"

namespace platform {

namespace {
constexpr double kHudMargin = 20;
constexpr double kHudSpacing = 4;
const Font kLabelFont = Font::boldSystemFont(16);
}  // namespace

Hud::Hud(const View& view) : Hud(view.bounds()) {}

Hud::Hud(Rect frame) : View(frame) {
    // The HUD starts transparent so that show() has something to fade in from.
    setAlpha(0);
    panel_ = std::make_shared<View>();
    panel_->setBackgroundColor(Color::black().withAlpha(0.8));
    panel_->setCornerRadius(10);
    panel_->setUserInteractionEnabled(false);
    indicator_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
    indicator_->startAnimating();
    label_ = std::make_shared<Label>();
    label_->setFont(kLabelFont);
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    panel_->addSubview(indicator_);
    panel_->addSubview(label_);
    addSubview(panel_);
    layout();
}

Hud::~Hud() = default;

std::shared_ptr<Hud> Hud::showHUDAddedTo(View& view, bool animated) {
    auto hud = std::make_shared<Hud>(view);
    view.addSubview(hud);
    hud->show(animated);
    return hud;
}

void Hud::setLabelText(std::optional<std::string> text) {
    labelText_ = std::move(text);
    layout();
}

void Hud::setDimBackground(bool dim) {
    dimBackground_ = dim;
    setBackgroundColor(dim ? Color::black().withAlpha(0.5) : Color::clear());
}

void Hud::setSquare(bool square) {
    square_ = square;
    layout();
}

void Hud::setMode(HudMode mode) {
    mode_ = mode;
    layout();
}

void Hud::setCustomView(std::shared_ptr<View> view) {
    // Only a custom view that sits in the panel is taken out; one that has been moved elsewhere is
    // left where it is.
    if (customView_ && customView_->superview() == panel_.get()) customView_->removeFromSuperview();
    customView_ = std::move(view);
    layout();
}

void Hud::setFrame(Rect frame) {
    View::setFrame(frame);
    // layout needs the panel, so nothing is placed while the panel has not been made yet.
    if (panel_) layout();
}

void Hud::layout() {
    // The content, top to bottom: the indicator or the custom view, then the label.
    std::shared_ptr<View> top;
    // Text mode leaves top empty, so only the label is placed.
    if (mode_ == HudMode::Indeterminate) top = indicator_;
    else if (mode_ == HudMode::CustomView) top = customView_;
    indicator_->setHidden(top != indicator_);
    if (customView_) {
        if (top == customView_ && customView_->superview() != panel_.get()) panel_->addSubview(customView_);
        if (top != customView_ && customView_->superview() == panel_.get()) customView_->removeFromSuperview();
    }

    bool hasLabel = labelText_ && !labelText_->empty();
    // The label may be at most the HUD's width less four margins: a HUD 320 wide gives it 240
    // points.
    Size labelSize = hasLabel ? measureText(*labelText_, kLabelFont, {frame().width() - 4 * kHudMargin, 0}) : Size{};
    label_->setText(hasLabel ? *labelText_ : std::string());
    label_->setHidden(!hasLabel);

    Size topSize = top ? top->frame().size : Size{};
    double contentWidth = std::max(topSize.width, labelSize.width);
    double contentHeight = topSize.height + (top && hasLabel ? kHudSpacing : 0) + labelSize.height;
    // Example: a 37×37 indicator and a 100×19 label give content of 100×60 and a panel of 140×100.
    // Square makes the panel 140×140, and the content then starts at y 40.
    double width = contentWidth + 2 * kHudMargin, height = contentHeight + 2 * kHudMargin;
    if (square_) width = height = std::max(width, height);
    panel_->setFrame(Rect((frame().width() - width) / 2, (frame().height() - height) / 2, width, height));

    double y = (height - contentHeight) / 2;
    if (top) {
        top->setFrame(Rect((width - topSize.width) / 2, y, topSize.width, topSize.height));
        y += topSize.height + (hasLabel ? kHudSpacing : 0);
    }
    label_->setFrame(Rect((width - labelSize.width) / 2, y, labelSize.width, labelSize.height));
}

void Hud::show(bool animated) {
    showing_ = true;
    setHidden(false);
    if (animated) animateViews(kFadeDuration, [this] { setAlpha(1); });
    else setAlpha(1);
}

void Hud::hide(bool animated) {
    showing_ = false;
    if (!animated) {
        setAlpha(0);
        finishHiding();
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    animateViews(
        kFadeDuration, [this] { setAlpha(0); },
        [weak](bool) {
            // The HUD may have been freed or shown again during the fade, so only a HUD that is
            // still meant to be hidden finishes hiding.
            if (auto self = std::static_pointer_cast<Hud>(weak.lock()); self && !self->showing_) self->finishHiding();
        });
}

void Hud::hide(bool animated, double afterDelay) {
    // Without a running launch there is no main loop to time the delay, so the HUD hides at once.
    if (!launchRunning()) {
        hide(animated);
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    // The timer holds the HUD weakly, so a HUD freed before the timer fires is neither kept alive
    // nor hidden.
    RunLoop::main().addTimer(afterDelay, false, [weak, animated] {
        if (auto self = std::static_pointer_cast<Hud>(weak.lock())) self->hide(animated);
    });
}

void Hud::finishHiding() {
    if (removeOnHide_) removeFromSuperview();
}

}  // namespace platform
