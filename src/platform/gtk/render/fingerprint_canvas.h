#pragma once
// The canvas that only remembers: a hash of every call and its values. Two paints of a tree give
// the same fingerprint exactly when they would draw the same picture.
#include <cstdint>

#include "platform/gtk/render/canvas.h"

namespace platform::gtk {

class FingerprintCanvas : public Canvas {
public:
    std::uint64_t fingerprint() const { return hash_; }

    void setHole(std::optional<Rect> hole) override;
    void fill(Rect rect, Color color, double cornerRadius) override;
    void border(Rect rect, double cornerRadius, double width, Color color) override;
    void shadow(Rect rect, double cornerRadius, Color color, Size offset, double blurRadius) override;
    void image(const Image& image, Rect rect) override;
    void text(const std::string& text, const TextStyle& style, Rect box) override;
    // Sizes are not measured here: they follow from the text and style, which are hashed.
    Size textSize(const std::string& text, const TextStyle& style, double maxWidth) override;
    // The entry's own changes (text, caret) redraw it by themselves; only its place counts here.
    void editor(Rect rect) override;
    void pushOpacity(double alpha) override;
    void pushClip(Rect rect, double cornerRadius) override;
    void pop() override;

private:
    void add(std::uint64_t value);
    void add(double value);
    void add(const std::string& text);
    void add(Rect rect);
    void add(Color color);
    void add(const TextStyle& style);

    std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace platform::gtk
