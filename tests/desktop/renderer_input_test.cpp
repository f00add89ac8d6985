// The renderer's side of input and of the web widget: where the pointer goes (a native view or the
// page), what a click does in the tree, and where the web widget stands.
#include <memory>

#include <gtk/gtk.h>

#include "platform/gtk/web/gtk_web_view.h"
#include "platform/views/button.h"
#include "platform/views/image_view.h"
#include "platform/views/tap_gesture.h"
#include "renderer_fixture.h"

using namespace desktoptest;
using platform::Color;
using platform::Rect;

namespace {

// The root is red and has a tap recogniser beneath everything. On it lie, in order, the web view,
// a blue button, an image view and a plain view, each later one in front of the earlier ones.
class RendererInput : public RendererTest {
protected:
    RendererInput() {
        // Red lets pictures tell the root's own background apart from the page.
        root().setBackgroundColor(Color::rgb255(255, 0, 0));
        root().addGestureRecognizer(
            std::make_shared<platform::TapGestureRecognizer>([this](platform::TapGestureRecognizer&) { ++rootTaps; }));
        // The web view starts at y 20 and is 647 high, so it reaches 667, the bottom of the
        // window. Only the strip above y 20 shows the root.
        webView = session->context().makeWebView(Rect(0, 20, 375, 647), {});
        root().addSubview(webView);
        button = std::make_shared<platform::Button>(Rect(10, 100, 100, 40));
        button->setBackgroundColor(Color::rgb255(0, 0, 255));
        button->addTarget(
            this, "pressed", [this](platform::Control&) { ++buttonTaps; }, platform::ControlEvent::TouchUpInside);
        root().addSubview(button);
        cover = std::make_shared<platform::ImageView>(Rect(0, 300, 375, 100));  // takes no touches
        root().addSubview(cover);
        panel = std::make_shared<platform::View>(Rect(0, 500, 375, 50));
        root().addSubview(panel);
        // The pointer checks and pictures below read the tree as last refreshed, so every change
        // to the tree in these tests is followed by a refresh.
        renderer().refresh();
    }
    ~RendererInput() override { webView.reset(); }

    // Whether the canvas claims the point for the native views. Where it does not, the pointer
    // passes on to the web widget.
    bool canvasTakes(double x, double y) { return gtk_widget_contains(renderer().canvas(), x, y); }
    // A dynamic_cast on a reference throws std::bad_cast if makeWebView gave any other kind of web
    // view.
    GtkWidget* webWidget() { return dynamic_cast<platform::gtk::GtkWebView&>(*webView).widget(); }

    std::shared_ptr<platform::WebView> webView;
    std::shared_ptr<platform::Button> button;
    std::shared_ptr<platform::ImageView> cover;
    std::shared_ptr<platform::View> panel;
    int rootTaps = 0, buttonTaps = 0;
};

TEST_F(RendererInput, ThePointerGoesToNativeViewsThatTakeTouchesAndElseToThePage) {
    // Whether a native view takes the pointer there.
    const AtPoint<bool> cases[] = {
        {60, 120, true, "a button over the page"},
        {200, 200, false, "the page"},
        {200, 350, false, "an image view that takes no touches lets the page have it"},
        {200, 520, true, "a plain view over the page"},
        {200, 10, true, "the root view above the page"},
    };
    // (60, 120) lies in the button's 10..110 by 100..140, (200, 350) in the cover's rows 300..400,
    // and (200, 520) in the panel's rows 500..550. y 10 is above the page's top at 20.
    for (const auto& c : cases) EXPECT_EQ(canvasTakes(c.x, c.y), c.expected) << c.what;

    panel->setHidden(true);
    renderer().refresh();
    EXPECT_FALSE(canvasTakes(200, 520)) << "a hidden view takes nothing";
}

TEST_F(RendererInput, ClicksAreTapsOnTheTree) {
    // clickAt answers whether a view took the click. The button's TouchUpInside target counts the
    // tap, and the root's recogniser does not see it.
    EXPECT_TRUE(renderer().clickAt({60, 120}));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(rootTaps, 0) << "the button took the tap";

    // A click on the page reaches the recognisers of the views around the page, as a touch does.
    renderer().clickAt({200, 200});
    EXPECT_EQ(rootTaps, 1);
    EXPECT_EQ(buttonTaps, 1);

    // A disabled button still lies over the root, so the root's tap count must not rise either.
    button->setEnabled(false);
    renderer().clickAt({60, 120});
    EXPECT_EQ(buttonTaps, 1) << "a disabled button takes the tap and does nothing";
}

TEST_F(RendererInput, TheWebWidgetStandsAtTheWebViewsFrameAndShowsWhileItIsVisible) {
    GtkWidget* widget = webWidget();
    EXPECT_EQ(gtk_widget_get_parent(widget), GTK_WIDGET(session->window().overlay()));
    // The margins place the widget in the overlay at the web view's frame: top 20 is the frame's
    // y, start 0 its x, and bottom 0 because the frame reaches 667.
    EXPECT_EQ(gtk_widget_get_margin_top(widget), 20);
    EXPECT_EQ(gtk_widget_get_margin_start(widget), 0);
    EXPECT_EQ(gtk_widget_get_margin_bottom(widget), 0);
    EXPECT_TRUE(gtk_widget_get_visible(widget));

    // What lies behind the web view does not cover it; what lies in front does.
    ASSERT_TRUE(waitFor([&] { return gtk_widget_get_mapped(widget); }));
    PngPixels picture = this->picture();
    EXPECT_TRUE(picture.at(200, 10).near({255, 0, 0})) << "the root's background above the page";
    // (200, 200) lies on the page, clear of the button, so red there would mean the root is drawn
    // over the page.
    EXPECT_FALSE(picture.at(200, 200).near({255, 0, 0})) << "the root's background must not cover the page";
    EXPECT_TRUE(picture.at(60, 120).near({0, 0, 255})) << "a view in front of the page";

    webView->setFrame(Rect(0, 60, 375, 300));
    renderer().refresh();
    EXPECT_EQ(gtk_widget_get_margin_top(widget), 60);
    // The new frame ends at 60 + 300 = 360, so the bottom margin is the window's 667 less 360,
    // which is 307.
    EXPECT_EQ(gtk_widget_get_margin_bottom(widget), 667 - 360);

    webView->setHidden(true);
    renderer().refresh();
    // Hiding the view hides the GTK widget itself at the next refresh, so the root's red shows
    // through where the page was.
    EXPECT_FALSE(gtk_widget_get_visible(widget));
    picture = this->picture();
    EXPECT_TRUE(picture.at(200, 200).near({255, 0, 0})) << "a hidden web view leaves no hole";
}

}  // namespace
