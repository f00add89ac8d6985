#pragma once
// The web view on WebKitGTK 6. Each view gets its own web context (its own web process, as with an
// own process pool) and a network session that keeps the page's data in the folders it is given.
//
// Where the engine differs from the phone's:
// - A "Cookie" header on a page load never reaches the server: the engine writes that header from
//   its cookie store. What a load is to carry goes into the store first (storeCookies), and the
//   load, a reload or a back navigation asked for after waits until it is in.
// - The engine refuses a user agent with ';' or ':' outside parentheses, so the exact text is
//   given to the page by a document-start script (navigator.userAgent) and to the servers by the
//   web-process extension (extension/), which sets "User-Agent" on every request.
// - Script messages and dialogs come without their frame. The extension makes the message
//   handlers itself, for the main frame only, and reports each message with the address of the
//   document that posted it and whether that document is still the one shown (documentCurrent).
//   A script meant for one document is checked against the document shown there too.
//   Only the handler names given at construction reach the page. Dialogs are reported as from
//   the document the main frame last committed.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/web_view.h"

typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

struct DesktopWebOptions {
    std::filesystem::path extensionDir;  // web-process extension; empty: the one beside the program
    // Tests: an HTTP proxy ("http://127.0.0.1:port") that every request of the page goes through,
    // so that the profile's fixed hosts reach a stand-in on a free port. Empty: none.
    std::string proxy;
    // Tests: a server certificate (PEM file) the engine takes from these hosts, the stand-in's,
    // which an authority the engine does not know signed. Every other certificate is checked.
    std::string testCertificateFile;
    std::vector<std::string> testCertificateHosts;
    // Where the page's data (cookies with an expiry, local storage, IndexedDB) and its cache are
    // kept across launches; made private when missing. Empty: nothing is kept beyond the view.
    std::filesystem::path dataDir;
    std::filesystem::path cacheDir;
};

class GtkWebView : public WebView {
public:
    // `userAgent` empty: the engine's own.
    GtkWebView(Rect frame, WebViewConfiguration configuration, std::string userAgent, DesktopWebOptions options);
    ~GtkWebView() override;

    GtkWidget* widget() const;
    // Ends the web content process as a crash would; the navigation delegate hears of it.
    void terminateWebProcess();

    struct Engine;  // the WebKit objects and signal glue, in gtk_web_view_engine.h

protected:
    void doLoadRequest(const UrlRequest& request) override;
    void doStoreCookies(std::vector<HttpCookie> cookies) override;
    void doEvaluateJavaScript(const std::string& script) override;
    void doEvaluateJavaScriptInDocument(const std::string& script, const std::string& document,
                                        std::function<void(bool)> ran) override;
    std::optional<PageDocument> doMainFrameDocument() const override;
    void doReload() override;
    void doGoBack() override;
    std::string doUrl() const override;
    void doRemoveScriptMessageHandler(const std::string& name) override;

private:
    std::unique_ptr<Engine> engine_;
};

// The engine's own user agent, as a fresh web view would announce it.
std::string engineUserAgent();

}  // namespace platform::gtk
