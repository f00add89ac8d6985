/*
 * Turns every drawing call into a 64-bit fingerprint instead of a picture. Each call first feeds
 * its own tag from `Call`, then its arguments in a fixed order, into one running FNV-1a hash.
 * Larger values are broken down into words the same way: text, rectangles, colours and styles.
 * Opacity and clip pushes and their pops are hashed as calls too, so the nesting of the paint is
 * part of the fingerprint.
 */
#include "platform/gtk/render/fingerprint_canvas.h"

#include <bit>
#include <functional>

namespace platform::gtk {

namespace {

// Every call starts with its own tag, so equal arguments passed to different calls, or split
// differently across calls, hash differently.
enum Call : std::uint64_t {
    kHole = 1,
    kNoHole,
    kFill,
    kBorder,
    kShadow,
    kImage,
    kText,
    kTextSize,
    kEditor,
    kOpacity,
    kClip,
    kPop
};

}  // namespace

void FingerprintCanvas::add(std::uint64_t value) {
    // FNV-1a over the value's bytes.
    for (int i = 0; i < 8; ++i) {
        // Bytes go in from lowest to highest.
        hash_ ^= (value >> (i * 8)) & 0xff;
        hash_ *= 1099511628211ull;
    }
}

// The exact bits are hashed, so 0.0 and -0.0 give different fingerprints, and so do any two
// doubles that are not bit-identical.
void FingerprintCanvas::add(double value) { add(std::bit_cast<std::uint64_t>(value)); }

void FingerprintCanvas::add(const std::string& text) {
    // The length and std::hash of the text stand for its characters, which are not fed in one by
    // one.
    add(static_cast<std::uint64_t>(text.size()));
    add(static_cast<std::uint64_t>(std::hash<std::string>{}(text)));
}

void FingerprintCanvas::add(Rect rect) {
    add(rect.x());
    add(rect.y());
    add(rect.width());
    add(rect.height());
}

void FingerprintCanvas::add(Color color) {
    add(color.red);
    add(color.green);
    add(color.blue);
    add(color.alpha);
}

void FingerprintCanvas::add(const TextStyle& style) {
    add(style.font.pointSize);
    add(static_cast<std::uint64_t>(style.font.bold));
    add(style.color);
    add(static_cast<std::uint64_t>(style.alignment));
    add(static_cast<std::uint64_t>(style.lines));
    add(static_cast<std::uint64_t>(style.lineBreak));
}

void FingerprintCanvas::setHole(std::optional<Rect> hole) {
    // The tag records whether a hole is set, so "no hole" differs from any hole rectangle.
    add(hole ? kHole : kNoHole);
    if (hole) add(*hole);
}

void FingerprintCanvas::fill(Rect rect, Color color, double cornerRadius) {
    add(kFill);
    add(rect);
    add(color);
    add(cornerRadius);
}

void FingerprintCanvas::border(Rect rect, double cornerRadius, double width, Color color) {
    add(kBorder);
    add(rect);
    add(cornerRadius);
    add(width);
    add(color);
}

void FingerprintCanvas::shadow(Rect rect, double cornerRadius, Color color, Size offset, double blurRadius) {
    add(kShadow);
    add(rect);
    add(cornerRadius);
    add(color);
    add(offset.width);
    add(offset.height);
    add(blurRadius);
}

void FingerprintCanvas::image(const Image& image, Rect rect) {
    add(kImage);
    // A file image is known by its path, and any other image by its name.
    add(image.file() ? image.file()->string() : image.name());
    add(rect);
}

void FingerprintCanvas::text(const std::string& text, const TextStyle& style, Rect box) {
    add(kText);
    add(text);
    add(style);
    add(box);
}

Size FingerprintCanvas::textSize(const std::string& text, const TextStyle& style, double maxWidth) {
    add(kTextSize);
    add(text);
    add(style);
    add(maxWidth);
    // The result is a zero size, but the call is still hashed, so paints that measure different
    // texts differ.
    return {};
}

void FingerprintCanvas::editor(Rect rect) {
    add(kEditor);
    add(rect);
}

void FingerprintCanvas::pushOpacity(double alpha) {
    add(kOpacity);
    add(alpha);
}

void FingerprintCanvas::pushClip(Rect rect, double cornerRadius) {
    add(kClip);
    add(rect);
    add(cornerRadius);
}

// Only the tag is hashed: a pop closes whichever push came last in the sequence.
void FingerprintCanvas::pop() { add(kPop); }

}  // namespace platform::gtk
