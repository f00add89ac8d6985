#pragma once
// The other apps on the desktop: every one counts as installed and the system has a Weibo account
// for the composer, since dialogs stand in for them. Each request the application hands an app is
// shown in a SocialAppDialog over the client's window; the player's answer goes back the way the app
// answers on the phone (social_answers.h). One dialog at a time: later requests wait their turn.
// A grant invents the identity's values ("desktop-code-1", ...). Main thread only.
#include <deque>
#include <memory>
#include <string>

#include "platform/gtk/dialogs/social_app_dialog.h"
#include "platform/social/social_apps.h"

namespace platform::gtk {

class DesktopSocialApps : public SocialApps {
public:
    // `parent`: the client's window, which the dialogs stay over; it must outlive this object.
    explicit DesktopSocialApps(GtkWidget* parent) : parent_(parent) {}
    ~DesktopSocialApps() override;

    bool isInstalled(SocialApp app) const override;
    bool isComposerAvailable(const std::string& serviceType) const override;

    void presentWeChatRequest(const WeChatRequest& request) override;
    void presentQqAuthorize(const QqAuthorizeRequest& request) override;
    void presentQqShare(const QqNewsMessage& message) override;
    void presentWeiboRequest(const WeiboRequest& request) override;

    // The dialog now showing; nullptr when none.
    SocialAppDialog* openDialog() const { return open_.get(); }
    // Requests waiting behind the open dialog.
    std::size_t waitingCount() const { return waiting_.size(); }

private:
    void enqueue(SocialAsk ask);
    void showNext();
    // "desktop-<what>-<n>", n counting the grants of this object.
    std::string invented(const std::string& what);

    GtkWidget* parent_;
    std::deque<SocialAsk> waiting_;
    std::unique_ptr<SocialAppDialog> open_;
    int grants_ = 0;
};

}  // namespace platform::gtk
