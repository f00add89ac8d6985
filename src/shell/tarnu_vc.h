#pragma once
// The one root view controller: the game page's web view under a thin header strip, the launch
// cover, the native login panels over the page, and the delegate of the bridge, the navigation, the
// page dialogs, the QQ SDK, the purchase and the login fields. Its methods live in one .cpp per
// concern (src/shell, src/account): each group below is labelled with the file under src/ that
// defines it. The login screens' files in account/ include it; nothing in shell/ includes account/
// (scripts/check-layers.sh).
//
// Build it with tarnuVc::init(): the whole view set-up runs inside the initialiser, as on the phone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/me_drop_down.h"
#include "pay/vorn_pay.h"
#include "platform/net/http_cookie.h"
#include "platform/net/http_transport.h"
#include "platform/runtime/notification_center.h"
#include "platform/social/qq_sdk.h"
#include "platform/views/alert_view.h"
#include "platform/views/button.h"
#include "platform/views/image.h"
#include "platform/views/image_view.h"
#include "platform/views/label.h"
#include "platform/views/photo_album.h"
#include "platform/views/text_field.h"
#include "platform/views/view.h"
#include "platform/views/view_controller.h"
#include "platform/web/web_view.h"

class HBRSAHandler;
class VornCountDownButton;
namespace platform {
class Hud;
}  // namespace platform

class tarnuVc : public platform::ViewController,
                public platform::TextFieldDelegate,
                public platform::ScriptMessageHandler,
                public platform::NavigationDelegate,
                public platform::UiDelegate,
                public platform::QqSessionDelegate,
                public platform::QqApiDelegate,
                public VornPayDelegate,
                public MeDropDownDelegate,
                public platform::AlertViewDelegate {
public:
    // ---- shell/root_view_controller.cpp: construction and the whole view set-up ------------------
    // alloc + init: builds the controller and runs myInit (saved accounts, the view set-up, the QQ
    // login object, the RSA keys).
    static std::shared_ptr<tarnuVc> init();
    ~tarnuVc() override;
    void myInit();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // ---- shell/user_agent.cpp -----------------------------------------------------------------
    void initAgent();

    // ---- shell/launch_cover.cpp ---------------------------------------------------------------
    platform::ImagePtr getTheLaunchImage() const;
    void addBackgroundView();

    // ---- shell/header_bar.cpp -----------------------------------------------------------------
    void loadHeardSubView();
    void setHeaderTitle(const std::optional<std::string>& title);
    void gotoBack();
    void refresh();
    void gotoShare();

    // ---- shell/navigation_policy.cpp ----------------------------------------------------------
    void decidePolicyForNavigationAction(platform::WebView& webView, const platform::NavigationAction& action,
                                         std::function<void(platform::NavigationPolicy)> decide) override;
    void decidePolicyForNavigationResponse(platform::WebView& webView, const platform::NavigationResponse& response,
                                           std::function<void(platform::NavigationPolicy)> decide) override;
    void didStartProvisionalNavigation(platform::WebView& webView) override;
    void didCommitNavigation(platform::WebView& webView) override;
    void didFinishNavigation(platform::WebView& webView) override;
    void didFailProvisionalNavigation(platform::WebView& webView, const std::string& error) override;
    void didReceiveServerRedirect(platform::WebView& webView) override;
    void didReachMainFrameAddress(platform::WebView& webView, const std::string& url) override;
    void webContentProcessDidTerminate(platform::WebView& webView) override;

    // ---- shell/page_dialogs.cpp ---------------------------------------------------------------
    void runJavaScriptAlert(platform::WebView& webView, const std::string& message, const platform::FrameInfo& frame,
                            std::function<void()> done) override;
    void runJavaScriptConfirm(platform::WebView& webView, const std::string& message, const platform::FrameInfo& frame,
                              std::function<void(bool)> done) override;
    void runJavaScriptTextInput(platform::WebView& webView, const std::string& prompt,
                                const std::optional<std::string>& defaultText, const platform::FrameInfo& frame,
                                std::function<void(std::optional<std::string>)> done) override;

    // ---- shell/bridge.cpp: the page's messages (their table: shell/bridge_messages.h) ----------
    void didReceiveScriptMessage(platform::WebView& webView, const platform::ScriptMessage& message) override;
    // The page asked for the stored login: its getAuth is called with it, in `document` (the
    // asking document, ScriptMessage::document) only.
    void answerGetCookie(const std::string& document);

    // ---- shell/login_cookies.cpp --------------------------------------------------------------
    void checkCookieWithRequest();
    void reWriteLonginfoAppToCookie();
    void reWriteLonginfoWithCookie(const std::string& cookieText);
    nlohmann::json readWithCookie(const std::string& cookieText);
    void gotbbsLoginWithCookies(const std::vector<platform::HttpCookie>& cookies);
    void gotogame();
    void click_Logout();
    void clearAppWebCookies();
    void gotoLoginView();

    // ---- shell/sharing.cpp --------------------------------------------------------------------
    void getharecontent(const nlohmann::json& body);
    void gotoShareWx(std::int32_t scene);
    void gotoShareQQ();
    void handleSendResult(std::int32_t sendResult);
    void qqShareResponse(const platform::QqShareResponse& response);
    void onResp(const platform::QqShareResponse& response) override;  // -> qqShareResponse
    void gotoShareWb();
    void shareSuccessed();

    // ---- shell/share_sheet.cpp ----------------------------------------------------------------
    void showShareView();
    void hideShareView();
    void loadShareSubView();
    void gotoShareAction(platform::Control& sender);

    // ---- shell/json_from_data.cpp -------------------------------------------------------------
    std::optional<nlohmann::json> tojsonObjectWithdata(const std::string& data);

    // ---- account/account_requests.cpp: the account-server login requests ----------------------
    void historyLogin_click();
    void login_click();
    void reg_click();
    void OpenLogin(const std::optional<std::string>& openid, const std::string& openType,
                   const std::optional<std::string>& token);

    // ---- account/account_replies.cpp: their replies; the success steps run on status 1 only ---
    void historyLoginSucceeded(const platform::HttpResponse& reply);
    void loginSucceeded(const platform::HttpResponse& reply, const std::string& userName,
                        const std::string& passwordHash);
    void fastRegSucceeded(const platform::HttpResponse& reply, const std::string& userName,
                          const std::string& passwordHash);
    void openLoginSucceeded(const platform::HttpResponse& reply, const std::shared_ptr<platform::Hud>& hud);
    void requestFailedToast();
    void openLoginFailed(const std::shared_ptr<platform::Hud>& hud);

    // ---- account/social_login.cpp -------------------------------------------------------------
    void click_wx_Login();
    void click_qq_Login();
    void click_sina_Login();
    void loginWxSuccessed(const platform::Notification& notification);
    void loginWbSuccessed(const platform::Notification& notification);
    void loginQqSuccessed();
    void tencentDidLogin() override;  // -> loginQqSuccessed

    // ---- account/saved_accounts.cpp: saved accounts, keychain values, login type --------------
    void getHistoryUserInfo();
    void saveHistoryUserInfo(const std::optional<std::string>& name, const std::optional<std::string>& hash);
    std::optional<std::string> getKeyChainVaule(const std::string& key);
    void setKeyChainVaule(const std::optional<std::string>& value, const std::string& key);
    void setLogintype(std::int32_t type);

    // ---- account/guest_login.cpp --------------------------------------------------------------
    void click_fast_Login();
    // The reply; `storedName` and `storedPwd` are the keychain values the request was made with.
    void guestLoginReplyOk(const platform::HttpResponse& reply, const std::optional<std::string>& storedName,
                           const std::optional<std::string>& storedPwd);

    // ---- account/guest_result_panel.cpp -------------------------------------------------------
    // `pwd` as received: the enciphered Base64 block.
    void gotofastLoginSuccessedView(const std::optional<std::string>& name, const std::optional<std::string>& pwd);
    // Takes the picture of the root view, hands it to `completion`, then saves it to the photo album.
    void makeScreenShotCompletion(const std::function<void(const platform::Picture& picture)>& completion);
    // The album's answer to a save (image:didFinishSavingWithError:contextInfo:); not looked at.
    void image(const platform::Picture& picture, bool saved);
    void fastLoginSuccessed(platform::Control& sender);

    // ---- account/sms_code.cpp -----------------------------------------------------------------
    void btnVcode_click();

    // ---- account/mobile_registration_panel.cpp: the panel and its code button's callbacks -----
    void mobileRegView_LayoutSubviews();
    void noTouchHandler(VornCountDownButton& button, long tag);
    void startSmsCountdown(VornCountDownButton& button, long tag);
    std::string smsCountdownTitle(VornCountDownButton& button, std::int32_t second);
    std::string smsCountdownFinished(VornCountDownButton& button, std::int32_t totalSecond);

    // ---- account/mobile_registration.cpp ------------------------------------------------------
    void mobile_reg_click();
    void mobileRegSucceeded(const platform::HttpResponse& reply, const std::string& userName,
                            const std::string& passwordHash);

    // ---- account/login_start_screen.cpp -------------------------------------------------------
    void loginMainView_Layout();
    void load_loginMainSubViews();
    void hidden_loginMainSubViews();
    void otherLoginMainView_LayoutSubviews();
    void gotoOtherLoginMainView();

    // ---- account/history_login_panel.cpp ------------------------------------------------------
    void historyLoginView_Load();
    void showDropDown();
    void meDropDownDelegateMethod(const std::string& item, const std::string& action) override;

    // ---- account/login_dispatch.cpp -----------------------------------------------------------
    void select_logintype(platform::Control& sender);
    void right_btn_click(platform::Control& sender);
    void back(platform::Control& sender);

    // ---- account/panel_builders.cpp: shared by every login panel ------------------------------
    std::shared_ptr<platform::View> baseViewAndHasBackBtn(bool hasBackBtn, bool hasCloseBtn);
    void setViewFrame();
    void switchFromView(platform::View& from, platform::View& to);
    void creatLabelForBaseView(platform::View& view, const std::string& title, platform::Rect frame);
    void addLine(platform::View& view, double x, double y, double width);
    void creatLabelIconForBaseView(platform::View& view, const std::string& icon);
    void creatLabelIconForBaseView(platform::View& view, const std::string& icon, long tag);
    // The button's tag is `tag` + 100.
    void creatLoginButtonWithTag(long tag, const std::string& iconName, platform::Rect frame, platform::View& view);
    void creatHistoryLoginViewOtLoginButtonWithTag(long tag, const std::string& iconName, platform::Rect frame);
    platform::ImagePtr getImageWithName(const std::string& name);
    void addCancelBtn(platform::View& view);
    void close(platform::Control& sender);

    // ---- account/text_field_dressing.cpp ------------------------------------------------------
    void setTextFieldLeftPadding(platform::TextField& field, double width, const std::string& icon);

    // ---- account/account_login_form.cpp -------------------------------------------------------
    void vnLoginView_LayoutSubviews();
    void gotoRegView();
    void gotoMobileRegView();
    // Not registered for any event; kept with the class.
    void vnLoginView_textFieldDidChange();
    void setButton(platform::Button& button, bool enabled, platform::Color backgroundColor);

    // ---- account/name_registration_form.cpp ---------------------------------------------------
    void fastRegView_LayoutSubviews();
    bool checkValidityUserName(const std::string& userName, const std::string& password);
    // Not registered for any event; kept with the class.
    void fastRegView_textFieldDidChange();

    // ---- account/keyboard_handling.cpp --------------------------------------------------------
    void keyboardWasShown(const platform::Notification& notification);
    void tapDown();
    bool textFieldShouldReturn(platform::TextField& field) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                       const std::string& replacement) override;

    // ---- shell/pay_order_submit.cpp -----------------------------------------------------------
    void PayOrderSubmit(const nlohmann::json& payInfo);
    void vornPaySuccess(std::int64_t data) override;
    void vornPayError(const nlohmann::json& payErrorInfo) override;

    // ---- Instance variables ------------------------------------------------------------------
    // Open to every concern of the class, as the phone's ivars are; absent objects are null.
    std::shared_ptr<platform::View> headerView;
    std::shared_ptr<platform::Label> labelTitle;
    std::shared_ptr<platform::Button> btnBack;
    std::shared_ptr<platform::Button> btnRefresh;
    std::shared_ptr<platform::Button> btnShare;
    std::shared_ptr<platform::WebView> gameWebView;
    std::optional<std::string> currentUrl;  // written, never read
    std::optional<std::string> shareTitle;
    std::optional<std::string> shareDesc;
    std::optional<std::string> shareIcon;
    std::optional<std::string> shareLink;
    std::unique_ptr<platform::QqOAuth> oauth;
    float currentWidth = 0;  // written, never read
    std::shared_ptr<platform::View> shareView;
    platform::ImagePtr shareImage;
    std::shared_ptr<platform::ViewController> setUserHeaderIpc;  // nothing uses it
    std::shared_ptr<platform::ImageView> backgroundView;
    std::unique_ptr<VornPay> vornPay;
    std::shared_ptr<platform::ImageView> loginMainView;
    std::shared_ptr<platform::View> otherLoginMainView;
    std::shared_ptr<platform::View> historyLoginView;  // null until first shown
    std::shared_ptr<platform::Button> historyName;
    std::shared_ptr<platform::Button> historyLoginbtn;  // nothing uses it
    std::shared_ptr<MeDropDown> dropDown;
    std::optional<std::string> currentuser;
    bool historyflag = false;
    nlohmann::json historyUsers = nlohmann::json::object();  // user name -> lowercase hex MD5
    std::shared_ptr<platform::View> vnLoginView;
    std::shared_ptr<platform::TextField> txt_Name;
    std::shared_ptr<platform::TextField> txt_Pwd;
    std::shared_ptr<platform::Button> vnLoginView_Loginbtn;
    std::shared_ptr<platform::View> fastRegView;
    std::shared_ptr<platform::TextField> reg_txt_Name;
    std::shared_ptr<platform::TextField> reg_txt_Pwd;
    std::shared_ptr<platform::Button> fastRegView_Regbtn;
    std::shared_ptr<platform::View> mobileRegView;
    std::shared_ptr<platform::TextField> mobile_txt_Name;
    std::shared_ptr<platform::TextField> mobile_txt_Vcode;
    std::shared_ptr<platform::TextField> mobile_txt_Pwd;
    std::shared_ptr<platform::Button> mobileRegView_Regbtn;
    std::shared_ptr<VornCountDownButton> btnVcode;
    std::int64_t smsid = 0;
    std::unique_ptr<HBRSAHandler> handler;

protected:
    tarnuVc();  // shell/root_view_controller.cpp

private:
    // Observers this controller added to the launch's notification centre; removed with it, since
    // the centre outlives the controller within a launch (a test drops the controller first).
    std::vector<platform::NotificationCenter::ObserverId> observers_;
};
