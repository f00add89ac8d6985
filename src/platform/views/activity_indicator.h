#pragma once
// The spinning activity indicator of HUDs and notification bars.
#include "platform/views/view.h"

namespace platform {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
public:
    // 37 points square for the large style, 20 otherwise; hidden while stopped.
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White)
        : View(style == ActivityIndicatorStyle::WhiteLarge ? Rect(0, 0, 37, 37) : Rect(0, 0, 20, 20)), style_(style) {
        setUserInteractionEnabled(false);
        setHidden(true);
    }

    ActivityIndicatorStyle style() const { return style_; }
    bool isAnimating() const { return animating_; }
    void startAnimating() {
        animating_ = true;
        setHidden(false);
    }
    void stopAnimating() {
        animating_ = false;
        setHidden(true);
    }

    const char* kind() const override { return "ActivityIndicator"; }

private:
    ActivityIndicatorStyle style_;
    bool animating_ = false;
};

}  // namespace platform
