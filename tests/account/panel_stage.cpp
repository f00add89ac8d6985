#include "panel_stage.h"

#include "platform/launch/launch_context.h"

namespace paneltest {

PanelStage::PanelStage(PanelSetUp setUp) {
    context().weChat().setAppInstalled(setUp.weChatInstalled);
    context().userDefaults().set("dicUsers", setUp.savedAccounts);
    if (setUp.currentUser) context().userDefaults().set("sns_user", *setUp.currentUser);
    showTarnu();
}

void PanelStage::showLogInAgain() {
    context().keychain().set("vnlogintype", "1");
    tarnu().gotoLoginView();
    drain();
}

platform::Button* backButton(platform::View& panel) {
    for (const auto& view : panel.subviews()) {
        auto* button = dynamic_cast<platform::Button*>(view.get());
        if (button && button->image() && button->image()->name() == "loginback") return button;
    }
    return nullptr;
}

}  // namespace paneltest
