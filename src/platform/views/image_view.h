#pragma once
// A view that shows an image (or nothing, when it has none).
#include "platform/views/image.h"
#include "platform/views/view.h"

namespace platform {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

class ImageView : public View {
public:
    explicit ImageView(Rect frame = {}) : View(frame) { setUserInteractionEnabled(false); }
    // Framed to the image's size at the origin, as the phone's image-taking initialiser does.
    explicit ImageView(ImagePtr image)
        : View(image ? Rect(0, 0, image->size().width, image->size().height) : Rect()), image_(std::move(image)) {
        setUserInteractionEnabled(false);
    }

    const ImagePtr& image() const { return image_; }
    void setImage(ImagePtr image) { image_ = std::move(image); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }

    const char* kind() const override { return "ImageView"; }

private:
    ImagePtr image_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
};

}  // namespace platform
