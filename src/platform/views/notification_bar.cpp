/*
 * Builds the bar with a centred label and, optionally, a spinning indicator, computes where it
 * sits in its superview when shown or hidden, and slides it between the two with animateViews.
 * hide removes the bar from its superview once the slide ends unless show was called meanwhile,
 * and hideAfter defers hiding through a main run-loop timer that holds only a weak pointer.
 */
#include "platform/views/notification_bar.h"

#include <algorithm>

#include "platform/runtime/run_loop.h"
#include "platform/runtime/running_launch.h"
#include "platform/views/activity_indicator.h"
#include "platform/views/animation.h"
#include "platform/views/label.h"
#include "platform/views/text_measure.h"

namespace platform {

namespace {
constexpr double kBarPadding = 15;
constexpr double kIndicatorGap = 6;
const Font kFont = Font::boldSystemFont(15);
}  // namespace

NotificationBar::NotificationBar(std::string text, bool showsActivity, NotificationBarEdge edge)
    : text_(std::move(text)), showsActivity_(showsActivity), edge_(edge) {
    setUserInteractionEnabled(false);
    // Hidden until show(), which also lays out the label and indicator.
    setHidden(true);
    setBackgroundColor(Color::black().withAlpha(0.8));
    setCornerRadius(8);
    label_ = std::make_shared<Label>();
    label_->setText(text_);
    label_->setFont(kFont);
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    if (showsActivity_) {
        indicator_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::White);
        indicator_->startAnimating();
        addSubview(indicator_);
    }
    addSubview(label_);
}

std::shared_ptr<NotificationBar> NotificationBar::make(std::string text, bool showsActivity, NotificationBarEdge edge,
                                                       View& inView) {
    auto bar = std::make_shared<NotificationBar>(std::move(text), showsActivity, edge);
    inView.addSubview(bar);
    // Placed only after addSubview, because placed() measures the superview's bounds; the bar
    // starts just outside its edge.
    bar->setFrame(bar->placed(false));
    return bar;
}

// The width fits text, indicator and padding but never exceeds the parent: text 100 wide with an
// indicator in a 375-wide parent gives 100 + 26 + 30 = 156 and x 109.5. Hidden, it sits just
// outside its edge, at y -30 on top or at the parent's height on the bottom; without a superview
// everything is measured against an empty rect.
Rect NotificationBar::placed(bool shown) const {
    Rect parent = superview() ? superview()->bounds() : Rect();
    double textWidth = platform::textWidth(text_, kFont);
    double indicatorWidth = showsActivity_ ? 20 + kIndicatorGap : 0;
    double width = std::min(parent.width(), textWidth + indicatorWidth + 2 * kBarPadding);
    double x = (parent.width() - width) / 2;
    double y = edge_ == NotificationBarEdge::Top ? (shown ? 0 : -kHeight)
                                                 : (shown ? parent.height() - kHeight : parent.height());
    return Rect(x, y, width, kHeight);
}

void NotificationBar::show(bool animated) {
    showing_ = true;
    setHidden(false);
    Rect target = placed(true);
    if (indicator_) indicator_->setFrame(Rect(kBarPadding, (kHeight - 20) / 2, 20, 20));
    // The label starts after the padding and, with an indicator, its 20 points plus the gap, so x
    // 41; in a 156-wide bar it then gets 156 - 41 - 15 = 100.
    double labelX = kBarPadding + (indicator_ ? 20 + kIndicatorGap : 0);
    label_->setFrame(Rect(labelX, 0, std::max(0.0, target.width() - labelX - kBarPadding), kHeight));
    if (animated) animateViews(kSlideDuration, [this, target] { setFrame(target); });
    else setFrame(target);
}

void NotificationBar::hide(bool animated) {
    // Cleared before the slide so that a show() during it keeps the bar; leave checks this flag
    // before removing it.
    showing_ = false;
    Rect target = placed(false);
    // The completion holds a weak pointer so it neither keeps the bar alive nor touches one
    // already destroyed.
    std::weak_ptr<View> weak = weak_from_this();
    auto leave = [weak](bool) {
        if (auto self = std::static_pointer_cast<NotificationBar>(weak.lock()); self && !self->showing_)
            self->removeFromSuperview();
    };
    if (animated) {
        animateViews(
            kSlideDuration, [this, target] { setFrame(target); }, leave);
    } else {
        setFrame(target);
        leave(true);
    }
}

void NotificationBar::hideAfter(double seconds) {
    // Without a running launch there is no run loop to wait on, so it hides at once.
    if (!launchRunning()) {
        hide(true);
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    RunLoop::main().addTimer(seconds, false, [weak] {
        if (auto self = std::static_pointer_cast<NotificationBar>(weak.lock())) self->hide(true);
    });
}

}  // namespace platform
