// How every login text field is dressed: its traits, a left icon in a padding view, a rounded
// border.
#include <memory>
#include <string>

#include "account/login_field_traits.h"
#include "account/login_panel_style.h"
#include "shell/tarnu_vc.h"

namespace account {

// Sets the editing traits every login field shares: no border style (setTextFieldLeftPadding draws
// the border), no autocorrection or capitalization, a Done key, a clear button while editing, and
// the given delegate.
void applyLoginFieldTraits(platform::TextField& field, platform::TextFieldDelegate* delegate) {
    field.setBorderStyle(platform::TextBorderStyle::None);
    field.setAutocorrection(false);
    field.setAutocapitalization(platform::AutocapitalizationType::None);
    field.setReturnKeyType(platform::ReturnKeyType::Done);
    field.setClearButtonMode(platform::ViewMode::WhileEditing);
    field.setDelegate(delegate);
}

}  // namespace account

void tarnuVc::setTextFieldLeftPadding(platform::TextField& field, double width, const std::string& icon) {
    const double height = field.frame().height();
    auto padding = std::make_shared<platform::View>(platform::Rect(0, 0, width, height));
    field.setLeftView(padding);
    field.setLeftViewMode(platform::ViewMode::Always);

    field.setBorderColor(account::fieldBorderColor());
    field.setBorderWidth(1);
    field.setClipsToBounds(true);
    // The radius is a third of the height, so a 36-point field gets 12.
    field.setCornerRadius(height / 3);

    // The padding view is as high as the field, so the icon is centred vertically in the field, 20
    // points from its left edge.
    creatLabelIconForBaseView(*padding, icon);
}
