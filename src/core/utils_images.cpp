/*
 * Scales an image to a target width with its aspect ratio kept, and draws a dashed grey line along
 * the top edge of an image view over its current picture. Both redraw into a fresh image context
 * at scale 1.
 */
#include "core/utils.h"
#include "platform/views/image_context.h"
#include "platform/views/image_view.h"

double Utils::getCompressHeigtForWidth(platform::Size size, double targetWidth) {
    // A zero width would divide by zero, so the height comes back as 0.
    if (size.width == 0) return 0;
    // A 200×100 size at target width 50 gives 100 × 50 / 200 = 25.
    return size.height * targetWidth / size.width;
}

std::shared_ptr<const platform::Image> Utils::imageCompressForWidth(const std::shared_ptr<const platform::Image>& image,
                                                                    double targetWidth) {
    if (!image) return nullptr;
    const platform::Size target{targetWidth, getCompressHeigtForWidth(image->size(), targetWidth)};
    platform::ImageContext context(target, 1.0);
    context.drawImage(*image, platform::Rect(0, 0, target.width, target.height));
    return context.image();
}

void Utils::setLineDash(platform::ImageView& imageView) {
    const platform::Size size = imageView.frame().size;
    platform::ImageContext context(size, 1.0);
    // A frame without area gives no picture to draw on; the view keeps what it shows.
    if (!context.valid()) return;
    // The old picture is drawn first, so the dash lies over it rather than replacing it.
    if (imageView.image()) context.drawImage(*imageView.image(), platform::Rect(0, 0, size.width, size.height));
    // The line runs the full width at y = 0, with one-unit dashes and one-unit gaps.
    context.strokeLine({0, 0}, {size.width, 0},
                       {.color = platform::Color::rgb255(188, 188, 190),
                        .width = 1,
                        .cap = platform::LineCap::Round,
                        .dashes = {1, 1},
                        .dashPhase = 0});
    imageView.setImage(context.image());
}
