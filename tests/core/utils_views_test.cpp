// Utils' view factories, keyboard moves, text cache and orientation reset.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/vorn_tarnu_app_delegate.h"
#include "core/utils.h"
#include "platform/views/button.h"
#include "platform/views/image_view.h"
#include "platform/views/label.h"
#include "platform/views/text_measure.h"
#include "support/headless_launch.h"

using platform::Rect;

namespace {

TEST(UtilsViewFactories, MakeViewsWithTheGivenProperties) {
    const auto image = std::make_shared<platform::Image>("icon", platform::Size{20, 20});
    const auto imageView = Utils::imageViewWithFrame(Rect(1, 2, 30, 40), image);
    EXPECT_EQ(imageView->frame(), Rect(1, 2, 30, 40));
    // This compares the shared pointers, so the view holds the very image object passed in.
    EXPECT_EQ(imageView->image(), image);

    const auto red = platform::Color::rgb255(255, 0, 0), grey = platform::Color::rgb255(102, 102, 103);
    const auto label = Utils::labelWithFrame(Rect(5, 6, 100, 20), "账号", platform::Font::boldSystemFont(14), grey, red,
                                             platform::TextAlignment::Center);
    EXPECT_EQ(label->frame(), Rect(5, 6, 100, 20));
    EXPECT_EQ(label->text(), "账号");
    EXPECT_EQ(label->font(), platform::Font::boldSystemFont(14));
    EXPECT_EQ(label->textColor(), grey);
    EXPECT_EQ(label->backgroundColor(), red);
    EXPECT_EQ(label->textAlignment(), platform::TextAlignment::Center);
    // An absent text gives an empty label rather than failing.
    EXPECT_EQ(Utils::labelWithFrame({}, std::nullopt, {}, grey, red, platform::TextAlignment::Left)->text(), "");

    for (const auto type :
         {platform::ButtonType::Custom, platform::ButtonType::System, platform::ButtonType::ContactAdd}) {
        const auto button = Utils::createBtnWithType(type, Rect(0, 10, 80, 30), red);
        EXPECT_EQ(button->buttonType(), type);
        EXPECT_EQ(button->frame(), Rect(0, 10, 80, 30));
        EXPECT_EQ(button->backgroundColor(), red);
    }
}

TEST(UtilsViewFactories, SizeWithStringWrapsWithinTheMaximum) {
    const std::string text = "很抱歉应用出现故障,感谢您的配合!发送这封邮件可协助我们改善此应用";
    const platform::Size size = Utils::sizeWithString(text, platform::Font::systemFont(14), {100, 1000});
    EXPECT_LE(size.width, 100);
    // A height above two line heights means the text broke onto at least three lines within the
    // 100-point width. Empty text measures 0 by 0, not one line.
    EXPECT_GT(size.height, platform::Font::systemFont(14).lineHeight() * 2);
    EXPECT_EQ(Utils::sizeWithString("", platform::Font::systemFont(14), {100, 1000}), (platform::Size{0, 0}));
}

TEST(UtilsKeyboardMove, MovesTheViewOutOfTheKeyboardsWayOrBack) {
    // The field's bottom plus 216 (keyboard) plus 50 (margin), against the view's height of 480.
    struct Case {
        const char* what;
        // viewY is where the view starts, fieldY is the field's y inside the view, and restingY is
        // where the view goes back to when the field is clear.
        double viewY, fieldY;
        float restingY;
        double expectedY;
    } cases[] = {
        {"40 points under the keyboard", 0, 214, 0, -40},
        {"exactly at the keyboard's edge", 10, 174, 10, 0},
        {"clear of the keyboard, at rest", 12, 100, 12, 12},
        {"clear of the keyboard, moved away", -40, 100, 5, 5},
    };
    // In case one, the field's bottom is 214 + 40 = 254; adding 266 gives 520, which is 40 over
    // 480, so y becomes -40. Case two reaches exactly 480, and y becomes 0 rather than the old 10.
    // The others fall short of 480 and return to restingY, whatever viewY was.
    for (const Case& c : cases) {
        vorntest::HeadlessLaunch app;
        const auto view = std::make_shared<platform::View>(Rect(3, c.viewY, 320, 480));
        const auto field = std::make_shared<platform::View>(Rect(20, c.fieldY, 200, 40));
        view->addSubview(field);
        Utils::adaptiveView(*view, *field, c.restingY);
        // frame() holds the end position as soon as adaptiveView returns; only the presentation
        // frame moves over time, as the next test shows.
        EXPECT_EQ(view->frame(), Rect(3, c.expectedY, 320, 480)) << c.what;
    }
}

TEST(UtilsKeyboardMove, MovesOverThreeTenthsOfASecond) {
    vorntest::HeadlessLaunch app;
    const auto view = std::make_shared<platform::View>(Rect(0, 0, 320, 480));
    const auto field = std::make_shared<platform::View>(Rect(0, 214, 200, 40));
    view->addSubview(field);
    Utils::adaptiveView(*view, *field, 0);
    EXPECT_EQ(view->presentationFrame().y(), 0);
    app.runLoop().advance(0.15);
    // Half of the 0.3 seconds gives half of the 40 points, so the move runs at a steady rate.
    EXPECT_DOUBLE_EQ(view->presentationFrame().y(), -20);
    app.runLoop().advance(0.15);
    EXPECT_EQ(view->presentationFrame().y(), -40);

    // cancelAdaptiveView sets the model y at once, and the shown y reaches it within 0.3 seconds.
    Utils::cancelAdaptiveView(*view, 7);
    EXPECT_EQ(view->frame().y(), 7);
    app.runLoop().advance(0.3);
    EXPECT_EQ(view->presentationFrame().y(), 7);
    Utils::cancelAdaptiveView(*view, 7);  // at rest already
    EXPECT_EQ(view->presentationFrame().y(), 7);
}

// Entries live in the user defaults under detail-<type>-<id>. Type 2 with id 7 is detail-2-7,
// while type 7 with id 2 is a different, missing key; a negative type and a JSON object store as
// well.
TEST(UtilsTextCache, StoresUnderTypeAndIdAcrossARelaunch) {
    vorntest::HeadlessLaunch app;
    Utils::saveCache(2, "7", "第七条");
    Utils::saveCache(-1, "x", nlohmann::json{{"n", 1}});
    EXPECT_EQ(app.context().userDefaults().object("detail-2-7"), nlohmann::json("第七条"));
    // After the relaunch, the values must come from the stored user defaults rather than from
    // memory.
    app.relaunch();
    EXPECT_EQ(Utils::getCache(2, "7"), nlohmann::json("第七条"));
    EXPECT_EQ(Utils::getCache(-1, "x"), (nlohmann::json{{"n", 1}}));
    EXPECT_EQ(Utils::getCache(2, "8"), std::nullopt);
    EXPECT_EQ(Utils::getCache(7, "2"), std::nullopt);

    Utils::saveCache(2, "7", nullptr);  // nothing to store removes the entry
    app.relaunch();
    EXPECT_EQ(Utils::getCache(2, "7"), std::nullopt);
}

TEST(UtilsApplication, ResetOrientationStoresTheFlagAndTurnsToPortrait) {
    vorntest::HeadlessLaunch app;
    auto& application = app.context().application();
    // No delegate is installed yet, so there is none to return.
    EXPECT_EQ(Utils::applicationDelegate(), nullptr);
    // Without the client's delegate the device still turns.
    app.context().device().orientation = platform::DeviceOrientation::LandscapeLeft;
    Utils::resetOrientation(true);
    EXPECT_EQ(app.context().device().orientation, platform::DeviceOrientation::Portrait);

    auto delegate = std::make_shared<VornTarnuAppDelegate>();
    application.setDelegate(delegate);
    EXPECT_EQ(Utils::applicationDelegate(), delegate.get());
    app.context().device().orientation = platform::DeviceOrientation::LandscapeRight;
    application.setStatusBarOrientation(platform::InterfaceOrientation::LandscapeRight);
    // With the delegate installed, true is stored in its allowRotation, and both the device and
    // the status bar turn to portrait. Passing false clears the flag.
    Utils::resetOrientation(true);
    EXPECT_TRUE(delegate->allowRotation());
    EXPECT_EQ(app.context().device().orientation, platform::DeviceOrientation::Portrait);
    EXPECT_EQ(application.statusBarOrientation(), platform::InterfaceOrientation::Portrait);
    Utils::resetOrientation(false);
    EXPECT_FALSE(delegate->allowRotation());
}

}  // namespace
