/*
 * Holds a label's text and how to display it (font, colour, alignment, line count, line breaking)
 * for backends to read; it stores values only and lays nothing out itself.
 */
#pragma once
// A read-only text in the view tree.
#include <string>
#include <utility>

#include "platform/views/font.h"
#include "platform/views/view.h"

namespace platform {

class Label : public View {
public:
    // Labels take no touches, so interaction is switched off from the start.
    explicit Label(Rect frame = {}) : View(frame) { setUserInteractionEnabled(false); }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Font font() const { return font_; }
    void setFont(Font font) { font_ = font; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // 0 means as many lines as the text needs.
    int numberOfLines() const { return numberOfLines_; }
    // Stored as given; no range is enforced here.
    void setNumberOfLines(int lines) { numberOfLines_ = lines; }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }

    const char* kind() const override { return "Label"; }

private:
    std::string text_;
    // Defaults are a 17-point system font, black text, natural alignment, a single line and
    // truncation at the tail.
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
};

}  // namespace platform
