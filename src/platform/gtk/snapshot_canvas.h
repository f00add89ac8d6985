#pragma once
// The canvas that draws: GTK render nodes for colours, borders, textures and Pango text.
#include "platform/gtk/canvas.h"

typedef struct _GdkSnapshot GdkSnapshot;
typedef GdkSnapshot GtkSnapshot;
typedef struct _GtkWidget GtkWidget;
typedef struct _PangoLayout PangoLayout;

namespace platform::gtk {

class TextureCache;

class SnapshotCanvas : public Canvas {
public:
    // `widget` gives the Pango context; `bounds` is the whole drawing area.
    SnapshotCanvas(GtkSnapshot* snapshot, GtkWidget* widget, TextureCache& textures, Rect bounds);

    void setHole(std::optional<Rect> hole) override { hole_ = hole; }
    void fill(Rect rect, Color color, double cornerRadius) override;
    void border(Rect rect, double cornerRadius, double width, Color color) override;
    void shadow(Rect rect, double cornerRadius, Color color, Size offset, double blurRadius) override;
    void image(const Image& image, Rect rect) override;
    void text(const std::string& text, const TextStyle& style, Rect box) override;
    Size textSize(const std::string& text, const TextStyle& style, double maxWidth) override;
    void pushOpacity(double alpha) override;
    void pushClip(Rect rect, double cornerRadius) override;
    void pop() override;

private:
    // Runs `draw` once, or once per part of the bounds around the hole, clipped to that part.
    template <class Draw>
    void outsideHole(const Draw& draw);
    // A layout owned by the caller (g_object_unref). `width` <= 0: one unwrapped line.
    PangoLayout* layout(const std::string& text, const TextStyle& style, double width);

    GtkSnapshot* snapshot_;
    GtkWidget* widget_;
    TextureCache& textures_;
    Rect bounds_;
    std::optional<Rect> hole_;
};

}  // namespace platform::gtk
