#pragma once
// Measures text the same way in every backend, so that the view tree (the truth) does not depend on
// the fonts a machine has: wide characters (CJK, full-width forms, emoji) take one em, Latin text
// about half of one. The desktop renderer draws the text inside the frames this gives.
#include <string_view>

#include "platform/base/geometry.h"
#include "platform/views/font.h"

namespace platform {

// The bounding size of `text` laid out with word wrapping within `maxSize` (line breaks at spaces,
// between wide characters, and inside a word wider than a line); fractional, not rounded. Lines that
// do not fit into the height are dropped. An empty text measures zero by zero.
Size measureText(std::string_view text, const Font& font, Size maxSize);

// Width of one line of text, without wrapping.
double textWidth(std::string_view text, const Font& font);

}  // namespace platform
