#pragma once
// The progress HUD: a rounded dark panel with an activity indicator (or a custom view) and an
// optional label, over a layer as large as the view it is added to, which takes the taps meant for
// what lies below. It starts transparent: show() fades it in, hide() fades it out.
#include <memory>
#include <optional>
#include <string>

#include "platform/views/view.h"

namespace platform {

class ActivityIndicatorView;
class Label;

enum class HudMode { Indeterminate, CustomView, Text };

class Hud : public View {
public:
    static constexpr double kFadeDuration = 0.3;

    // A HUD as large as `view`, for adding to it.
    explicit Hud(const View& view);
    explicit Hud(Rect frame);
    ~Hud() override;
    // Makes a HUD for `view`, adds it to the view and shows it.
    static std::shared_ptr<Hud> showHUDAddedTo(View& view, bool animated);

    const std::optional<std::string>& labelText() const { return labelText_; }
    void setLabelText(std::optional<std::string> text);
    bool dimBackground() const { return dimBackground_; }
    void setDimBackground(bool dim);
    bool square() const { return square_; }
    void setSquare(bool square);
    HudMode mode() const { return mode_; }
    void setMode(HudMode mode);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    bool removeFromSuperViewOnHide() const { return removeOnHide_; }
    void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }

    void show(bool animated);
    // Fades out; a HUD set to be removed leaves its view once faded.
    void hide(bool animated);
    void hide(bool animated, double afterDelay);
    bool isShowing() const { return showing_; }

    // The panel in the middle and what it holds.
    const std::shared_ptr<View>& panel() const { return panel_; }
    const std::shared_ptr<Label>& label() const { return label_; }
    const std::shared_ptr<ActivityIndicatorView>& indicator() const { return indicator_; }

    void setFrame(Rect frame) override;
    const char* kind() const override { return "Hud"; }

private:
    void layout();
    void finishHiding();

    std::optional<std::string> labelText_;
    bool dimBackground_ = false;
    bool square_ = false;
    HudMode mode_ = HudMode::Indeterminate;
    bool removeOnHide_ = false;
    bool showing_ = false;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<ActivityIndicatorView> indicator_;
    std::shared_ptr<View> customView_;
};

}  // namespace platform
