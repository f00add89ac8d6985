#pragma once
// The main screen: its bounds in points and its scale (pixels per point). The launch context owns
// one; the headless backend keeps the phone's 375 x 667 at 2x unless the test changes it, the
// desktop backend takes the window's size.
#include "platform/base/geometry.h"

namespace platform {

class Screen {
public:
    // The running launch's main screen.
    static Screen& main();
    // The running launch's main screen bounds; without a launch, a default screen's.
    static Rect mainBounds();

    Rect bounds() const { return Rect(0, 0, size_.width, size_.height); }
    void setSize(Size size) { size_ = size; }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }

private:
    Size size_{375, 667};
    double scale_ = 2.0;
};

}  // namespace platform
