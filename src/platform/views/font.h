#pragma once
// Fonts and text layout values of labels, buttons and fields.

namespace platform {

struct Font {
    double pointSize = 17;
    bool bold = false;

    static Font systemFont(double size) { return {size, false}; }
    static Font boldSystemFont(double size) { return {size, true}; }
    // Height of one line, as the platform's system font has it.
    double lineHeight() const { return pointSize * 1.19336; }
    bool operator==(const Font&) const = default;
};

enum class TextAlignment { Left, Center, Right, Justified, Natural };

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

}  // namespace platform
