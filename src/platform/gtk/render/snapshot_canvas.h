#pragma once
// The canvas that draws: GTK render nodes for colours, borders, textures and Pango text.
#include "platform/gtk/render/canvas.h"

typedef struct _GdkSnapshot GdkSnapshot;
typedef GdkSnapshot GtkSnapshot;
typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

class TextLayoutCache;
class TextureCache;

class SnapshotCanvas : public Canvas {
public:
    // Draws for `widget` over the whole area `bounds`; `editor`, a child of `widget` (or nullptr),
    // is the entry the editor call draws.
    SnapshotCanvas(GtkSnapshot* snapshot, GtkWidget* widget, TextureCache& textures, TextLayoutCache& texts,
                   Rect bounds, GtkWidget* editor = nullptr);

    void setHole(std::optional<Rect> hole) override { hole_ = hole; }
    void fill(Rect rect, Color color, double cornerRadius) override;
    void border(Rect rect, double cornerRadius, double width, Color color) override;
    void shadow(Rect rect, double cornerRadius, Color color, Size offset, double blurRadius) override;
    void image(const Image& image, Rect rect) override;
    void text(const std::string& text, const TextStyle& style, Rect box) override;
    Size textSize(const std::string& text, const TextStyle& style, double maxWidth) override;
    void editor(Rect rect) override;
    void pushOpacity(double alpha) override;
    void pushClip(Rect rect, double cornerRadius) override;
    void pop() override;

private:
    // Runs `draw` once, or once per part of the bounds around the hole, clipped to that part.
    template <class Draw>
    void outsideHole(const Draw& draw);
    // Runs `draw` with the origin moved to `origin`.
    template <class Draw>
    void movedTo(Point origin, const Draw& draw);

    GtkSnapshot* snapshot_;
    GtkWidget* widget_;
    GtkWidget* editor_;
    TextureCache& textures_;
    TextLayoutCache& texts_;
    Rect bounds_;
    std::optional<Rect> hole_;
};

}  // namespace platform::gtk
