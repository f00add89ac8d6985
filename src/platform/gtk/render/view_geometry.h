#pragma once
// Where views stand on the screen as the renderer shows them: presentation frames, so that a
// running animation is followed.
#include "platform/base/geometry.h"
#include "platform/views/text_field.h"
#include "platform/views/view.h"

namespace platform::gtk {

// `view`'s frame in the coordinates of the window at the top of its branch.
Rect windowFrameOf(const View& view);

// Its opacity on screen: its alpha times that of every ancestor; 0 when it or one of them is hidden.
double windowAlphaOf(const View& view);

// Where a text field shows its text, in the field's own coordinates: inside its border, beside
// the accessory views that show.
Rect textRectOf(const TextField& field);
// The same, in window points, for the field standing at `frame` in the window.
Rect textRectIn(const TextField& field, Rect frame);

}  // namespace platform::gtk
