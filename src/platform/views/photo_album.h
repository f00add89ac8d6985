#pragma once
// The phone's photo album, and the picture of a view that the system saves into it.
//
//     platform::Picture picture = context.photoAlbum().pictureOf(*rootView);
//     context.photoAlbum().save(picture, [](bool saved) { ... });
//
// Every backend keeps the size and the texts a picture shows; a backend that draws adds the pixels
// (Renderer) and keeps saved pictures somewhere of its own (Writer). Without them the album only
// records what it was given, which is what the headless backend lets tests look at.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/geometry.h"

namespace platform {

class RunLoop;
class View;

struct Picture {
    Size size;                       // points, at one pixel per point
    std::vector<std::string> texts;  // what the view shows as text, back to front
    std::string png;                 // the pixels, when the backend draws them; empty otherwise
};

// The texts a view shows now: labels, button titles, field texts (dots for secure entry) or
// placeholders, of the views of its branch that are neither hidden nor transparent. Empty texts
// are left out.
std::vector<std::string> shownTexts(const View& view);

class PhotoAlbum {
public:
    // PNG bytes of what the view shows at one pixel per point; empty when it cannot draw it.
    using Renderer = std::function<std::string(View& view)>;
    // Keeps a saved picture; false when it could not.
    using Writer = std::function<bool(const Picture& picture)>;

    explicit PhotoAlbum(RunLoop& mainLoop, Renderer renderer = {}, Writer writer = {});

    // A picture of the view's bounds as it shows now.
    Picture pictureOf(View& view) const;
    // Starts saving; `done` (may be empty) runs later on the main loop with the outcome.
    void save(Picture picture, std::function<void(bool saved)> done);

    // The pictures this launch saved, in order.
    const std::vector<Picture>& savedPictures() const { return saved_; }

private:
    RunLoop& mainLoop_;
    Renderer renderer_;
    Writer writer_;
    std::vector<Picture> saved_;
};

}  // namespace platform
