// Construction of the root view controller: the saved accounts, the whole view set-up (web view,
// bridge handlers, first page load, hidden login panels, launch cover, start-up login decision),
// the QQ login object and the RSA keys, in the order the client has always built them.
#include <memory>
#include <string>

#include "core/app_settings.h"
#include "core/config.h"
#include "core/hb_rsa_handler.h"
#include "core/utils.h"
#include "platform/launch/launch_context.h"
#include "platform/views/keyboard.h"
#include "platform/views/tap_gesture.h"
#include "shell/bridge_messages.h"
#include "shell/system_version.h"
#include "shell/tarnu_vc.h"

namespace {

// The header strip's colour.
const platform::Color kHeaderStripColor = platform::Color::rgb255(24, 20, 24);

}  // namespace

tarnuVc::tarnuVc() = default;

std::shared_ptr<tarnuVc> tarnuVc::init() {
    std::shared_ptr<tarnuVc> controller(new tarnuVc());
    controller->myInit();
    return controller;
}

void tarnuVc::myInit() {
    getHistoryUserInfo();
    // The view is loaded here, so viewDidLoad runs inside the initialiser.
    view()->setBackgroundColor(platform::Color::white());
    const AppSettings& settings = AppSettings::Get();
    oauth = std::make_unique<platform::QqOAuth>(platform::LaunchContext::current().qq(), settings.QqAppId, this);
    handler = std::make_unique<HBRSAHandler>();
    handler->importKeyWithType(HBRSAHandler::Private, settings.RsaPrivateKey);
    handler->importKeyWithType(HBRSAHandler::Public, settings.RsaPublicKey);
}

void tarnuVc::viewDidLoad() {
    platform::LaunchContext& launch = platform::LaunchContext::current();
    const AppSettings& settings = AppSettings::Get();
    const platform::Rect screen = launch.mainScreen().bounds();

    vornPay = std::make_unique<VornPay>();
    vornPay->initPayWithDelegate(this);

    currentWidth = static_cast<float>(screen.width());
    currentUrl = settings.GamePageUrl;

    ViewController::viewDidLoad();
    initAgent();

    const double strip = shell::headerStripHeight(launch.device().systemVersion);
    headerView = std::make_shared<platform::View>(platform::Rect(0, 0, screen.width(), strip));
    headerView->setBackgroundColor(kHeaderStripColor);
    view()->addSubview(headerView);

    platform::WebViewConfiguration configuration;
    configuration.userScripts.push_back(
        {.source = "", .injection = platform::UserScript::Injection::AtDocumentEnd, .forMainFrameOnly = false});
    for (const shell::BridgeMessage& message : shell::bridgeMessages())
        configuration.messageHandlers.emplace_back(std::string(message.name), this);
    configuration.ownProcessPool = true;
    gameWebView =
        launch.makeWebView(platform::Rect(0, strip, screen.width(), screen.height() - strip), std::move(configuration));
    gameWebView->setUiDelegate(this);
    gameWebView->setNavigationDelegate(this);
    gameWebView->setScrollBounces(false);
    view()->addSubview(gameWebView);

    platform::NotificationCenter& center = launch.notifications();
    observers_.push_back(
        center.addObserver("WbloginSuccessed", [this](const platform::Notification& n) { loginWbSuccessed(n); }));
    observers_.push_back(
        center.addObserver("WxloginSuccessed", [this](const platform::Notification& n) { loginWxSuccessed(n); }));
    observers_.push_back(
        center.addObserver("WxShareSuccessed", [this](const platform::Notification&) { shareSuccessed(); }));

    // The game page starts loading before any login panel exists.
    checkCookieWithRequest();

    loginMainView_Layout();
    otherLoginMainView_LayoutSubviews();
    vnLoginView_LayoutSubviews();
    fastRegView_LayoutSubviews();
    mobileRegView_LayoutSubviews();

    // Added last: it lies over the web view and every panel.
    addBackgroundView();
    setViewFrame();

    Config& config = Config::Instance();
    const std::optional<nlohmann::json> auth = config.getUserInfoByKey("sns_auth");
    const bool loggedOut = !auth || *auth == "deleted" || Utils::stringIsEmpty(*auth);
    if (loggedOut) {
        if (loginMainView) loginMainView->setHidden(false);
        if (backgroundView) backgroundView->setHidden(true);
    }

    const std::optional<nlohmann::json> user = config.getUserInfoByKey("sns_user");
    currentuser = user && user->is_string() ? std::optional<std::string>(user->get<std::string>()) : std::nullopt;

    observers_.push_back(center.addObserver(platform::kKeyboardDidShowNotification,
                                            [this](const platform::Notification& n) { keyboardWasShown(n); }));

    view()->addGestureRecognizer(
        std::make_shared<platform::TapGestureRecognizer>([this](platform::TapGestureRecognizer&) { tapDown(); }));
}

void tarnuVc::viewWillAppear(bool animated) { ViewController::viewWillAppear(animated); }

void tarnuVc::didReceiveMemoryWarning() { ViewController::didReceiveMemoryWarning(); }

tarnuVc::~tarnuVc() {
    if (gameWebView) {
        for (const shell::BridgeMessage* message : shell::bridgeMessagesInRemovalOrder())
            gameWebView->removeScriptMessageHandler(std::string(message->name));
        // The web view may outlive this controller in the view tree; it must not call back into it.
        gameWebView->setNavigationDelegate(nullptr);
        gameWebView->setUiDelegate(nullptr);
    }
    if (vornPay) vornPay->removeObserver();
    // The centre belongs to the launch and may outlive this controller: its handlers point here.
    if (platform::LaunchContext::exists()) {
        platform::NotificationCenter& center = platform::LaunchContext::current().notifications();
        for (platform::NotificationCenter::ObserverId id : observers_) center.removeObserver(id);
    }
}
