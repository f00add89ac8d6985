#pragma once
// A slim bar with a short text (and optionally a spinning indicator) that slides in at the top or
// the bottom edge of a view and slides out again; it takes no taps. Once slid out it leaves its view.
#include <memory>
#include <string>

#include "platform/views/view.h"

namespace platform {

class ActivityIndicatorView;
class Label;

enum class NotificationBarEdge { Top, Bottom };

class NotificationBar : public View {
public:
    static constexpr double kHeight = 30;
    static constexpr double kSlideDuration = 0.3;

    NotificationBar(std::string text, bool showsActivity, NotificationBarEdge edge);
    // A bar inside `view`: added at once, hidden until show().
    static std::shared_ptr<NotificationBar> make(std::string text, bool showsActivity, NotificationBarEdge edge,
                                                 View& inView);

    const std::string& text() const { return text_; }
    bool showsActivity() const { return showsActivity_; }
    NotificationBarEdge edge() const { return edge_; }
    bool isShowing() const { return showing_; }

    void show(bool animated);
    void hide(bool animated);
    // Hides itself, animated, `seconds` from now on the run loop's clock.
    void hideAfter(double seconds);

    const std::shared_ptr<Label>& label() const { return label_; }
    const char* kind() const override { return "NotificationBar"; }

private:
    Rect placed(bool shown) const;

    std::string text_;
    bool showsActivity_;
    NotificationBarEdge edge_;
    bool showing_ = false;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
};

}  // namespace platform
