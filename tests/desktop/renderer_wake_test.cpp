// The renderer sleeps while the tree stands still and wakes for what changes on it: a change made
// by a task of the main loop shows without a frame clock running, an animation follows the frame
// clock until it ends.
#include <memory>

#include "frame_counter.h"
#include "platform/views/animation.h"
#include "platform/views/label.h"
#include "renderer_fixture.h"

using namespace desktoptest;
using platform::Color;
using platform::Rect;

namespace {

class RendererWake : public RendererTest {
protected:
    RendererWake() { frames = std::make_unique<FrameCounter>(session->window().window()); }

    // Runs `change` as a task of the main loop, the way the client's code changes the tree.
    void onLoop(std::function<void()> change) { session->context().runLoop().post(std::move(change)); }

    std::unique_ptr<FrameCounter> frames;
};

TEST_F(RendererWake, AStillTreeAsksForNoFrameAndAChangeMadeOnTheLoopShows) {
    auto label = std::make_shared<platform::Label>(Rect(10, 100, 355, 60));
    label->setText("一");
    label->setFont(platform::Font::systemFont(40));
    root().addSubview(label);
    picture();
    idle(0.5);

    const auto paints = renderer().paintCount(), requests = renderer().frameRequests(), seen = frames->frames();
    idle(3);
    EXPECT_EQ(renderer().paintCount(), paints) << "the tree was painted again with nothing changed";
    EXPECT_EQ(renderer().frameRequests(), requests);
    EXPECT_EQ(frames->frames(), seen) << "the window painted frames while nothing moved";
    EXPECT_FALSE(renderer().followsFrameClock());

    onLoop([&] { label->setText("沃恩中文字沃恩"); });
    ASSERT_TRUE(waitFor([&] { return renderer().paintCount() > paints; }, 5))
        << "the new text never reached the screen";
    EXPECT_EQ(renderer().frameRequests(), requests + 1) << "one change, one frame";
    EXPECT_FALSE(renderer().followsFrameClock()) << "a change that does not move needs no frame clock";
    EXPECT_GT(picture().darkPixels(100, 100, 200, 60), 300) << "the longer text shows";
}

TEST_F(RendererWake, AnAnimationFollowsTheFrameClockUntilItEnds) {
    auto box = std::make_shared<platform::View>(Rect(10, 100, 50, 50));
    box->setBackgroundColor(Color::rgb255(255, 0, 0));
    root().addSubview(box);
    picture();
    idle(0.3);

    const auto paints = renderer().paintCount();
    bool finished = false;
    onLoop([&] {
        platform::animateViews(
            0.6, [&] { box->setFrame(Rect(300, 100, 50, 50)); }, [&](bool) { finished = true; });
    });
    ASSERT_TRUE(waitFor([&] { return renderer().followsFrameClock(); }, 5));
    ASSERT_TRUE(waitFor([&] { return finished; }, 5));
    ASSERT_TRUE(waitFor([&] { return !renderer().followsFrameClock(); }, 5))
        << "the frame clock still runs after the animation";
    EXPECT_GT(renderer().paintCount(), paints + 5) << "the move was shown in steps";

    // The frame asked for by the last step may still land; after it, nothing more.
    idle(0.3);
    const auto paintsAfter = renderer().paintCount(), seen = frames->frames();
    idle(1);
    EXPECT_EQ(renderer().paintCount(), paintsAfter);
    EXPECT_EQ(frames->frames(), seen);
    const PngPixels picture = this->picture();
    EXPECT_TRUE(picture.at(325, 125).near(kRed)) << "the view stands where the animation took it";
    EXPECT_TRUE(picture.at(35, 125).near(kWhite));
}

}  // namespace
