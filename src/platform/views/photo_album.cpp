/*
 * Makes pictures of views by gathering the texts they show and asking the optional renderer for
 * pixels. save hands a picture to the optional writer, keeps it when accepted and reports the
 * outcome through the main run loop.
 */
#include "platform/views/photo_album.h"

#include <utility>

#include "platform/runtime/run_loop.h"
#include "platform/views/button.h"
#include "platform/views/label.h"
#include "platform/views/text_field.h"

namespace platform {

namespace {

void collectTexts(const View& view, std::vector<std::string>& texts) {
    // A hidden or fully transparent view hides its whole branch, so its subviews are skipped too;
    // otherwise a view's text comes before those of its subviews, in their order.
    if (view.hidden() || view.alpha() <= 0) return;
    std::string text;
    if (const auto* label = dynamic_cast<const Label*>(&view)) text = label->text();
    else if (const auto* button = dynamic_cast<const Button*>(&view)) text = button->currentTitle().value_or("");
    else if (const auto* field = dynamic_cast<const TextField*>(&view)) text = field->displayedText();
    if (!text.empty()) texts.push_back(std::move(text));
    for (const auto& subview : view.subviews()) collectTexts(*subview, texts);
}

}  // namespace

std::vector<std::string> shownTexts(const View& view) {
    std::vector<std::string> texts;
    collectTexts(view, texts);
    return texts;
}

PhotoAlbum::PhotoAlbum(RunLoop& mainLoop, Renderer renderer, Writer writer)
    : mainLoop_(mainLoop), renderer_(std::move(renderer)), writer_(std::move(writer)) {}

Picture PhotoAlbum::pictureOf(View& view) const {
    Picture picture{view.bounds().size, shownTexts(view), {}};
    if (renderer_) picture.png = renderer_(view);
    return picture;
}

void PhotoAlbum::save(Picture picture, std::function<void(bool saved)> done) {
    // Without a writer every picture counts as kept.
    const bool kept = !writer_ || writer_(picture);
    if (kept) saved_.push_back(std::move(picture));
    // The phone reports the outcome later, never from inside the call.
    if (done) mainLoop_.post([done = std::move(done), kept] { done(kept); });
}

}  // namespace platform
