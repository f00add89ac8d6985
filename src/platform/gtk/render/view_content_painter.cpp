// The content a view of a particular kind draws between its background and its subviews.
#include <algorithm>
#include <cmath>

#include "platform/gtk/render/view_geometry.h"
#include "platform/gtk/render/view_painter.h"
#include "platform/views/activity_indicator.h"
#include "platform/views/button.h"
#include "platform/views/image_view.h"
#include "platform/views/label.h"
#include "platform/views/table_view.h"
#include "platform/views/text_field.h"

namespace platform::gtk {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The text colour used when the field's text is empty, for whatever displayedText shows then.
const Color kPlaceholderColor = Color::rgb255(199, 199, 205);

// Width and height stop at zero. A rect 10 wide with insets of 8 left and 6 right moves to x + 8
// with width 0.
Rect inset(Rect rect, EdgeInsets insets) {
    return Rect(rect.x() + insets.left, rect.y() + insets.top, std::max(0.0, rect.width() - insets.left - insets.right),
                std::max(0.0, rect.height() - insets.top - insets.bottom));
}

// An image or title rectangle moved by its own insets, as the phone's button places them.
Rect shifted(Rect rect, EdgeInsets insets, bool centred) {
    // With centred content, the horizontal inset difference counts half; otherwise it counts in
    // full. The vertical difference always counts half. Left 10 and right 0 move a centred image 5
    // points right and a left-aligned one 10.
    const double divisor = centred ? 2 : 1;
    return Rect(rect.x() + (insets.left - insets.right) / divisor, rect.y() + (insets.top - insets.bottom) / 2,
                rect.width(), rect.height());
}

// A size larger than the box gives negative offsets, so the result spills over equally on both
// sides.
Rect centredIn(Rect box, Size size) {
    return Rect(box.x() + (box.width() - size.width) / 2, box.y() + (box.height() - size.height) / 2, size.width,
                size.height);
}

}  // namespace

// Only the first kind that matches paints. A view of none of these kinds shows only its
// background, subviews and border.
void ViewPainter::paintContent(const View& view, Rect frame) {
    if (const auto* label = dynamic_cast<const Label*>(&view)) paintLabel(*label, frame);
    else if (const auto* button = dynamic_cast<const Button*>(&view)) paintButton(*button, frame);
    else if (const auto* image = dynamic_cast<const ImageView*>(&view)) paintImageView(*image, frame);
    else if (const auto* field = dynamic_cast<const TextField*>(&view)) paintTextField(*field, frame);
    else if (const auto* spinner = dynamic_cast<const ActivityIndicatorView*>(&view)) paintActivity(*spinner, frame);
}

void ViewPainter::paintOverSubviews(const View& view, Rect frame) {
    // Runs after the subviews, so the separators lie over the cells.
    if (const auto* table = dynamic_cast<const TableView*>(&view)) paintTableSeparators(*table, frame);
}

void ViewPainter::paintLabel(const Label& label, Rect frame) {
    TextStyle style{label.font(), label.textColor(), label.textAlignment(), label.numberOfLines(),
                    label.lineBreakMode()};
    canvas_.text(label.text(), style, frame);
}

void ViewPainter::paintButton(const Button& button, Rect frame) {
    if (ImagePtr background = button.currentBackgroundImage()) canvas_.image(*background, frame);

    const Rect content = inset(frame, button.contentEdgeInsets());
    const ImagePtr image = button.currentImage();
    Size imageSize = image ? image->size() : Size{};
    // The image is clamped to the content area on each axis. The title then gets only the width
    // the image leaves, never below zero.
    imageSize = {std::min(imageSize.width, content.width()), std::min(imageSize.height, content.height())};

    const std::string title = button.currentTitle().value_or("");
    const TextStyle style{button.titleFont(), button.currentTitleColor(), TextAlignment::Left, 1,
                          LineBreakMode::TruncateMiddle};
    Size titleSize = canvas_.textSize(title, style, 0);
    titleSize.width = std::min(titleSize.width, std::max(0.0, content.width() - imageSize.width));

    // Image and title side by side, placed together by the content alignment.
    const double total = imageSize.width + titleSize.width;
    // By default the pair is centred. For content 100 wide starting at x 0, an image of 20 and a
    // title of 40 give a total of 60 and x 20; Left puts the pair at 0 and Right at 40. Each part
    // is topped, bottomed or centred vertically by its own height.
    double x = content.x() + (content.width() - total) / 2;
    const auto horizontal = button.contentHorizontalAlignment();
    if (horizontal == ContentHorizontalAlignment::Left) x = content.x();
    if (horizontal == ContentHorizontalAlignment::Right) x = content.maxX() - total;
    auto top = [&](double height) {
        switch (button.contentVerticalAlignment()) {
        case ContentVerticalAlignment::Top:
            return content.y();
        case ContentVerticalAlignment::Bottom:
            return content.maxY() - height;
        default:
            return content.y() + (content.height() - height) / 2;
        }
    };
    const bool centred =
        horizontal == ContentHorizontalAlignment::Center || horizontal == ContentHorizontalAlignment::Fill;
    // The title starts right after the image; each is then moved by its own edge insets.
    if (image)
        canvas_.image(*image, shifted(Rect(x, top(imageSize.height), imageSize.width, imageSize.height),
                                      button.imageEdgeInsets(), centred));
    if (!title.empty())
        canvas_.text(title, style,
                     shifted(Rect(x + imageSize.width, top(titleSize.height), titleSize.width, titleSize.height),
                             button.titleEdgeInsets(), centred));
}

void ViewPainter::paintImageView(const ImageView& view, Rect frame) {
    const ImagePtr& image = view.image();
    // A missing image, or one with no area, draws nothing; this also keeps the divisions below
    // from dividing by zero.
    if (!image || image->size().width <= 0 || image->size().height <= 0) return;
    const Size size = image->size();
    // A 200×200 image in a 100×50 frame has fit 0.25, drawn 50×50 and 25 in from the left. Its
    // fill is 0.5, drawn 100×100 and overflowing 25 above and below, cut off only when the view
    // clips to bounds.
    const double fit = std::min(frame.width() / size.width, frame.height() / size.height);
    const double fill = std::max(frame.width() / size.width, frame.height() / size.height);
    switch (view.contentMode()) {
    case ContentMode::ScaleToFill:
        canvas_.image(*image, frame);
        break;
    case ContentMode::ScaleAspectFit:
        canvas_.image(*image, centredIn(frame, {size.width * fit, size.height * fit}));
        break;
    case ContentMode::ScaleAspectFill:
        canvas_.image(*image, centredIn(frame, {size.width * fill, size.height * fill}));
        break;
    case ContentMode::Center:
        canvas_.image(*image, centredIn(frame, size));
        break;
    }
}

void ViewPainter::paintTextField(const TextField& field, Rect frame) {
    switch (field.borderStyle()) {
    case TextBorderStyle::RoundedRect:
        canvas_.fill(frame, Color::white(), 5);
        canvas_.border(frame, 5, 0.5, Color::rgb255(204, 204, 204));
        break;
    case TextBorderStyle::Line:
        canvas_.border(frame, 0, 1, Color::black());
        break;
    case TextBorderStyle::Bezel:
        canvas_.border(frame, 0, 1, Color::gray());
        break;
    case TextBorderStyle::None:
        break;
    }
    const Rect text = textRectIn(field, frame);
    // For the field being edited, only the editor slot is given at its text rect. The entry widget
    // shows the text there, so nothing else is drawn.
    if (&field == options_.editedField) {
        canvas_.editor(text);
        return;
    }
    const TextStyle style{field.font(), field.text().empty() ? kPlaceholderColor : field.textColor(),
                          field.textAlignment(), 1, LineBreakMode::TruncateTail};
    canvas_.text(field.displayedText(), style, text);
}

void ViewPainter::paintActivity(const ActivityIndicatorView& indicator, Rect frame) {
    // Twelve dots round the centre; the brightest one moves on twelve times a second.
    constexpr int kDots = 12;
    const Color color = indicator.style() == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
    const double radius = std::min(frame.width(), frame.height()) / 2;
    // The dot is 28% of the radius, at least 2 points. The dots sit on a circle inset by half a
    // dot, so they stay inside the frame.
    const double dot = std::max(2.0, radius * 0.28);
    if (indicator.isAnimating()) sawMotion_ = true;
    // A stopped indicator keeps dot 0 brightest. At a clock of 1.3 seconds the lead is floor(15.6)
    // % 12 = 3.
    const int lead = indicator.isAnimating() ? static_cast<int>(std::floor(options_.clock * kDots)) % kDots : 0;
    const Point centre = frame.center();
    for (int i = 0; i < kDots; ++i) {
        // Angle 0 points straight up and angles grow clockwise, since y is the centre minus the
        // cosine.
        const double angle = 2 * kPi * i / kDots;
        const double x = centre.x + std::sin(angle) * (radius - dot / 2) - dot / 2;
        const double y = centre.y - std::cos(angle) * (radius - dot / 2) - dot / 2;
        // Alpha falls from 1 for the lead dot to 0.3 for the one just after it. With lead 3, dot 1
        // is 2 behind and gets 1 − 0.7·2/11 ≈ 0.87, while dot 4 is 11 behind and gets 0.3.
        const int behind = (lead - i + kDots) % kDots;
        canvas_.fill(Rect(x, y, dot, dot), color.withAlpha(1.0 - 0.7 * behind / (kDots - 1)), dot / 2);
    }
}

void ViewPainter::paintTableSeparators(const TableView& table, Rect frame) {
    const EdgeInsets inset = table.separatorInset();
    for (const auto& cell : table.visibleCells()) {
        const Rect row = cell->presentationFrame();
        // Draws a half-point line along the bottom of each visible cell, narrowed by the separator
        // inset. The cell's presentation frame is offset by the table's frame.
        canvas_.fill(Rect(frame.x() + row.x() + inset.left, frame.y() + row.maxY() - 0.5,
                          row.width() - inset.left - inset.right, 0.5),
                     table.separatorColor(), 0);
    }
}

}  // namespace platform::gtk
