#include "platform/gtk/web/gtk_web_view.h"

#include <optional>
#include <utility>

#include "platform/base/ascii_text.h"
#include "platform/gtk/web/extension/bridge_messages.h"
#include "platform/gtk/web/gtk_web_view_engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/program_files.h"
#include "platform/storage/atomic_file.h"

namespace platform::gtk {

namespace {

constexpr const char* kExtensionFile = "libvorn_web_extension.so";

// Gives the page the exact user agent: the engine itself only takes header-safe text.
std::string userAgentScript(const std::string& userAgent) {
    std::string literal = nlohmann::json(userAgent).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "(function(){var ua=" + literal +
           ";try{Object.defineProperty(Navigator.prototype,'userAgent',"
           "{get:function(){return ua;},configurable:true,enumerable:true});}catch(e){}})();";
}

void addUserScript(WebKitUserContentManager* manager, const std::string& source, WebKitUserScriptInjectionTime time,
                   WebKitUserContentInjectedFrames frames) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), frames, time, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

// The web process extension: sets the user agent on requests (when the client has its own) and
// gives the main frame the script message handlers `handlerNames`, reporting who posted each
// message. It reads its start-up data before the page makes any request.
void installWebExtension(WebKitWebContext* context, const std::filesystem::path& dir,
                         const std::optional<std::string>& userAgent, const std::vector<std::string>& handlerNames) {
    std::error_code error;
    if (!std::filesystem::exists(dir / kExtensionFile, error)) {
        log("web extension missing: servers see the engine's user agent and the page has no script bridge");
        return;
    }
    webkit_web_context_set_web_process_extensions_directory(context, dir.c_str());
    GVariantDict data;
    g_variant_dict_init(&data, nullptr);
    if (userAgent) g_variant_dict_insert(&data, "user-agent", "s", userAgent->c_str());
    GVariantBuilder names;
    g_variant_builder_init(&names, G_VARIANT_TYPE_STRING_ARRAY);
    for (const std::string& name : handlerNames) g_variant_builder_add(&names, "s", name.c_str());
    g_variant_dict_insert_value(&data, vorn_bridge::kHandlerNamesKey, g_variant_builder_end(&names));
    webkit_web_context_set_web_process_extensions_initialization_user_data(context, g_variant_dict_end(&data));
}

// A session that keeps the page's data (cookies with an expiry, local storage, IndexedDB, the
// cache) in `options`' folders across launches, as the phone's default data store does; session
// cookies end with the process. Without folders, one that keeps nothing.
WebKitNetworkSession* makeNetworkSession(const DesktopWebOptions& options) {
    if (options.dataDir.empty()) return webkit_network_session_new_ephemeral();
    std::string error;
    for (const std::filesystem::path& dir : {options.dataDir, options.cacheDir})
        if (!makePrivateDirectories(dir, &error)) log("web data folder could not be made: " + error);
    WebKitNetworkSession* session = webkit_network_session_new(options.dataDir.c_str(), options.cacheDir.c_str());
    webkit_cookie_manager_set_persistent_storage(webkit_network_session_get_cookie_manager(session),
                                                 (options.dataDir / "cookies.sqlite").c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return session;
}

// The view's hold on its session ends. A persistent session is kept to the end of the process:
// the engine, which keeps serving the other views, crashes a while after one has been finalized.
// A client has one view; only a process that makes many (the tests) keeps several.
void letGoOfNetworkSession(WebKitNetworkSession* session) {
    if (webkit_network_session_is_ephemeral(session)) g_object_unref(session);
}

}  // namespace

GtkWebView::Engine::Engine(GtkWebView& owner, DesktopWebOptions options) : owner(owner), options(std::move(options)) {}

GtkWebView::Engine::~Engine() {
    *self = nullptr;
    writes.reset();  // nothing queued starts; answers still out find nobody
    closeOpenDialog();
    g_signal_handlers_disconnect_by_data(view, this);
    g_signal_handlers_disconnect_by_data(session, this);
    GtkWidget* widget = GTK_WIDGET(view);
    if (GtkWidget* parent = gtk_widget_get_parent(widget)) {
        if (GTK_IS_OVERLAY(parent) && gtk_overlay_get_child(GTK_OVERLAY(parent)) == widget)
            gtk_overlay_set_child(GTK_OVERLAY(parent), nullptr);
        else if (GTK_IS_OVERLAY(parent)) gtk_overlay_remove_overlay(GTK_OVERLAY(parent), widget);
        else gtk_widget_unparent(widget);
    }
    g_object_unref(view);
    g_object_unref(contentManager);
    letGoOfNetworkSession(session);
    g_object_unref(context);
}

GtkWebView::GtkWebView(Rect frame, WebViewConfiguration configuration, std::string userAgent, DesktopWebOptions options)
    : WebView(frame, configuration, userAgent.empty() ? engineUserAgent() : userAgent),
      engine_(std::make_unique<Engine>(*this, std::move(options))) {
    Engine& e = *engine_;
    bool ownUserAgent = !userAgent.empty();

    // A context of its own per view: the extension's start-up data is per context.
    e.context = webkit_web_context_new();
    e.session = makeNetworkSession(e.options);
    e.writes = std::make_unique<CookieWriteQueue>(e.session, e.scripts);
    if (!e.options.proxy.empty()) {
        WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(e.options.proxy.c_str(), nullptr);
        webkit_network_session_set_proxy_settings(e.session, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
        webkit_network_proxy_settings_free(proxy);
    }
    if (!e.options.testCertificateFile.empty()) {
        GError* error = nullptr;
        if (GTlsCertificate* certificate =
                g_tls_certificate_new_from_file(e.options.testCertificateFile.c_str(), &error)) {
            for (const std::string& host : e.options.testCertificateHosts)
                webkit_network_session_allow_tls_certificate_for_host(e.session, certificate, host.c_str());
            g_object_unref(certificate);
        }
        if (error) {
            log("the test certificate could not be read");
            g_error_free(error);
        }
    }
    e.contentManager = webkit_user_content_manager_new();
    std::filesystem::path dir =
        e.options.extensionDir.empty() ? webExtensionDirBesideProgram() : e.options.extensionDir;
    installWebExtension(e.context, dir, ownUserAgent ? std::optional(userAgent) : std::nullopt, messageHandlerNames());
    if (ownUserAgent)
        addUserScript(e.contentManager, userAgentScript(userAgent), WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                      WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);
    for (const UserScript& script : configuration.userScripts)
        addUserScript(
            e.contentManager, script.source,
            script.injection == UserScript::Injection::AtDocumentStart ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START
                                                                       : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END,
            script.forMainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES);

    WebKitSettings* settings = webkit_settings_new();
    e.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", e.context, "network-session", e.session,
                                          "user-content-manager", e.contentManager, "settings", settings, nullptr));
    g_object_ref_sink(e.view);
    g_object_unref(settings);

    e.connectMessageSignal();
    e.connectNavigationSignals();
    e.connectDialogSignal();
    e.refuseDownloadsMenusAndFullscreen();
}

GtkWebView::~GtkWebView() = default;

void GtkWebView::doLoadRequest(const UrlRequest& request) {
    // The engine writes the Cookie header from its store and drops one given here: the caller
    // puts what the load is to carry into the store (doStoreCookies), and the load waits for it.
    HeaderList others;
    for (const auto& [name, value] : request.headers)
        if (!equalsIgnoringAsciiCase(name, "Cookie")) others.emplace_back(name, value);
    Engine& e = *engine_;
    e.writes->navigate([&e, url = request.url, others = std::move(others)] { e.loadNow(url, others); });
}

void GtkWebView::doStoreCookies(std::vector<HttpCookie> cookies) { engine_->writes->write(std::move(cookies)); }

void GtkWebView::Engine::loadNow(const std::string& url, const HeaderList& headers) {
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    if (SoupMessageHeaders* httpHeaders = webkit_uri_request_get_http_headers(request))
        for (const auto& [name, value] : headers) soup_message_headers_append(httpHeaders, name.c_str(), value.c_str());
    webkit_web_view_load_request(view, request);
    g_object_unref(request);
}

std::string originOf(const std::string& url) {
    std::string text;
    if (WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(url.c_str())) {
        if (gchar* string = webkit_security_origin_to_string(origin)) {
            text = string;
            g_free(string);
        }
        webkit_security_origin_unref(origin);
    }
    return text;
}

FrameInfo GtkWebView::Engine::mainFrame() const {
    FrameInfo frame;
    frame.mainFrame = true;
    frame.url = documentUrl;
    frame.origin = originOf(documentUrl);
    return frame;
}

void GtkWebView::doEvaluateJavaScript(const std::string& script) {
    // Its outcome is not looked at; only a cookie write waiting for it hears that it finished.
    struct Handed {
        std::shared_ptr<Engine*> engine;
        std::uint64_t serial;
    };
    auto* handed = new Handed{engine_->self, engine_->scripts.started()};
    webkit_web_view_evaluate_javascript(
        engine_->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Handed> handed(static_cast<Handed*>(data));
            GError* error = nullptr;
            if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error))
                g_object_unref(value);
            if (error) g_error_free(error);
            if (Engine* engine = *handed->engine) engine->scriptFinished(handed->serial);
        },
        handed);
}

void GtkWebView::Engine::scriptFinished(std::uint64_t serial) {
    scripts.finished(serial);
    writes->scriptFinished();
}

// Both send what the store holds when they start, after the cookie writes asked for before.
void GtkWebView::doReload() {
    Engine& e = *engine_;
    e.writes->navigate([&e] {
        // After the page's process ended the engine's reload brings the page back as a history
        // item, from its disk cache, without asking the server: the page is asked for afresh.
        const gchar* shown = webkit_web_view_get_uri(e.view);
        if (std::exchange(e.processEnded, false) && shown && *shown) webkit_web_view_load_uri(e.view, shown);
        else webkit_web_view_reload(e.view);
    });
}

void GtkWebView::doGoBack() {
    Engine& e = *engine_;
    e.writes->navigate([&e] { webkit_web_view_go_back(e.view); });
}

std::string GtkWebView::doUrl() const {
    const gchar* uri = webkit_web_view_get_uri(engine_->view);
    return uri ? uri : "";
}

void GtkWebView::doRemoveScriptMessageHandler(const std::string& name) { engine_->removeMessageHandler(name); }

GtkWidget* GtkWebView::widget() const { return GTK_WIDGET(engine_->view); }

void GtkWebView::terminateWebProcess() { webkit_web_view_terminate_web_process(engine_->view); }

std::string engineUserAgent() {
    WebKitSettings* settings = webkit_settings_new();
    std::string userAgent = webkit_settings_get_user_agent(settings);
    g_object_unref(settings);
    return userAgent;
}

}  // namespace platform::gtk
