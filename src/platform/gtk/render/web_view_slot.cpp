/*
 * Keeps one GtkWebView from the window's view tree on screen. It hands the web view's widget to
 * the window host, then sets the widget's visibility, opacity and margins from the web view's
 * window alpha and frame. The slot holds the web view only weakly and keeps one load-changed
 * handler on its widget; detach drops both before another web view is attached and when the slot
 * is destroyed.
 */
#include "platform/gtk/render/web_view_slot.h"

#include <algorithm>
#include <functional>

#include <webkit/webkit.h>

#include "platform/gtk/render/gtk_window_host.h"
#include "platform/gtk/render/view_geometry.h"
#include "platform/gtk/web/gtk_web_view.h"
#include "platform/views/window.h"

namespace platform::gtk {

namespace {

// Depth-first in subview order: a subview's own subtree is searched before its later siblings.
std::shared_ptr<GtkWebView> findWebView(const View& view) {
    for (const auto& subview : view.subviews()) {
        if (auto webView = std::dynamic_pointer_cast<GtkWebView>(subview)) return webView;
        if (auto found = findWebView(*subview)) return found;
    }
    return nullptr;
}

}  // namespace

WebViewSlot::~WebViewSlot() { detach(); }

void WebViewSlot::sync(const Window* window) {
    std::shared_ptr<GtkWebView> webView = window ? findWebView(*window) : nullptr;
    std::shared_ptr<GtkWebView> shown = shown_.lock();
    // A tree with no web view keeps the one already attached; below, it is only hidden.
    if (webView && webView != shown) {
        detach();
        attach(webView);
        shown = webView;
    }
    if (!shown) return;
    GtkWidget* widget = shown->widget();
    // A web view that left the tree stays a child until another takes its place, but not shown.
    const bool inTree = shown->window() == window && window;
    // Alpha 0 hides the widget when its web view belongs to another window, or when there is no
    // window at all.
    const double alpha = inTree ? windowAlphaOf(*shown) : 0;
    gtk_widget_set_visible(widget, alpha > 0);
    if (alpha <= 0) return;
    if (gtk_widget_get_opacity(widget) != alpha) gtk_widget_set_opacity(widget, alpha);
    const Rect frame = windowFrameOf(*shown);
    const Size size = host_.size();
    // Negative values clamp to 0 and fractions truncate: a frame at x -12.5 gives 0, and one at
    // 10.7 gives 10.
    auto margin = [](double value) { return static_cast<int>(std::max(0.0, value)); };
    gtk_widget_set_margin_start(widget, margin(frame.x()));
    gtk_widget_set_margin_top(widget, margin(frame.y()));
    // The end and bottom margins are the gaps to the host's right and bottom edges: a 300-wide
    // host with a frame ending at 280 gives 20.
    gtk_widget_set_margin_end(widget, margin(size.width - frame.maxX()));
    gtk_widget_set_margin_bottom(widget, margin(size.height - frame.maxY()));
}

void WebViewSlot::attach(const std::shared_ptr<GtkWebView>& webView) {
    host_.setWebView(*webView);
    shown_ = webView;
    loadSignal_ = g_signal_connect(webView->widget(), "load-changed", G_CALLBACK(&WebViewSlot::onLoadChanged), this);
}

void WebViewSlot::detach() {
    // A widget that went with its web view took its signal handlers along.
    if (auto shown = shown_.lock(); shown && loadSignal_) g_signal_handler_disconnect(shown->widget(), loadSignal_);
    loadSignal_ = 0;
    shown_.reset();
}

void WebViewSlot::onLoadChanged(void* widget, int event, void* data) {
    auto* self = static_cast<WebViewSlot*>(data);
    // With no callback set, loads are ignored.
    if (event != WEBKIT_LOAD_FINISHED || !self->finished_) return;
    // The engine also finishes a load that failed; only one that got an answer counts.
    WebKitWebResource* page = webkit_web_view_get_main_resource(WEBKIT_WEB_VIEW(widget));
    if (!page || !webkit_web_resource_get_response(page)) return;
    const gchar* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(widget));
    self->finished_(uri ? uri : "");
}

}  // namespace platform::gtk
