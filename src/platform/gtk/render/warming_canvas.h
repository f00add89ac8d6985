#pragma once
// The canvas that gets a paint ready without drawing: it decodes the images and shapes the texts
// the paint will draw, into the caches the drawing canvas takes them from. Run ahead of a frame
// (before the window is first shown), it keeps that work out of the frame.
#include "platform/gtk/render/canvas.h"

namespace platform::gtk {

class TextLayoutCache;
class TextureCache;

class WarmingCanvas : public Canvas {
public:
    WarmingCanvas(TextureCache& textures, TextLayoutCache& texts) : textures_(textures), texts_(texts) {}

    void image(const Image& image, Rect rect) override;
    void text(const std::string& text, const TextStyle& style, Rect box) override;
    Size textSize(const std::string& text, const TextStyle& style, double maxWidth) override;

    void setHole(std::optional<Rect>) override {}
    void fill(Rect, Color, double) override {}
    void border(Rect, double, double, Color) override {}
    void shadow(Rect, double, Color, Size, double) override {}
    void editor(Rect) override {}
    void pushOpacity(double) override {}
    void pushClip(Rect, double) override {}
    void pop() override {}

private:
    TextureCache& textures_;
    TextLayoutCache& texts_;
};

}  // namespace platform::gtk
