/*
 * Lets tests read and drive the running launch's view tree the way a player would. Every search
 * flattens a branch into a parent-first list and scans it backwards, so the frontmost match wins.
 * Taps aim at the centre of the part of a view that its ancestors do not clip. They go through the
 * window's hit test, so a covering view makes the tap fail instead of landing elsewhere. Typing
 * taps the field first unless it is already editing, and the alert helpers always search the key
 * window.
 */
#include "support/view_queries.h"

#include <algorithm>

#include "platform/base/utf16.h"
#include "platform/launch/launch_context.h"
#include "platform/views/application.h"
#include "platform/views/label.h"

namespace vorntest {

using platform::View;

namespace {

// A null root falls back to the key window; with no launch both are null and callers get an empty
// list.
View* rootOrKeyWindow(View* root) { return root ? root : keyWindow(); }

// Parent-first order puts a view before its subviews and later siblings after earlier ones, so
// later entries are drawn over earlier ones.
void collect(View& view, std::vector<View*>& out) {
    out.push_back(&view);
    for (const auto& child : view.subviews()) collect(*child, out);
}

// Only labels, buttons and fields show text; any other view yields nullopt and never matches a
// text search.
std::optional<std::string> shownText(const View& view) {
    if (auto* label = dynamic_cast<const platform::Label*>(&view)) return label->text();
    if (auto* button = dynamic_cast<const platform::Button*>(&view)) return button->currentTitle();
    if (auto* field = dynamic_cast<const platform::TextField*>(&view)) return field->displayedText();
    return std::nullopt;
}

// The part of the view that its ancestors do not cut off, in window coordinates.
platform::Rect visibleRect(const View& view) {
    platform::Rect r = view.frameInRoot();
    // The loop stops at the topmost ancestor, so only views below it clip. For example, a view at
    // x 90, width 40, inside a parent at x 0, width 100, keeps x 90, width 10; an area with no
    // overlap clamps to zero.
    for (const View* p = view.superview(); p && p->superview(); p = p->superview()) {
        platform::Rect a = p->frameInRoot();
        double x0 = std::max(r.x(), a.x()), y0 = std::max(r.y(), a.y());
        double x1 = std::min(r.maxX(), a.maxX()), y1 = std::min(r.maxY(), a.maxY());
        r = platform::Rect(x0, y0, std::max(0.0, x1 - x0), std::max(0.0, y1 - y0));
    }
    return r;
}

// Feeds failure messages only, for example a kind name, then the quoted text, then the tag when it
// is not 0.
std::string describe(const View& view) {
    std::string text = view.kind();
    if (auto shown = shownText(view); shown && !shown->empty()) text += " \"" + *shown + "\"";
    if (view.tag() != 0) text += " tag " + std::to_string(view.tag());
    return text;
}

}  // namespace

platform::Window* keyWindow() {
    // Checking exists first keeps current() from being reached outside a launch.
    if (!platform::LaunchContext::exists()) return nullptr;
    return platform::LaunchContext::current().application().keyWindow();
}

std::vector<View*> allViews(View* root) {
    std::vector<View*> out;
    if (View* r = rootOrKeyWindow(root)) collect(*r, out);
    return out;
}

View* findByTag(long tag, View* root) {
    auto views = allViews(root);
    // Reverse search returns the last match in draw order; hidden views still count.
    auto it = std::find_if(views.rbegin(), views.rend(), [tag](View* v) { return v->tag() == tag; });
    return it != views.rend() ? *it : nullptr;
}

View* findByText(const std::string& text, View* root) {
    auto views = allViews(root);
    auto it = std::find_if(views.rbegin(), views.rend(), [&](View* v) {
        auto shown = shownText(*v);
        // A field is found by what it holds, even when it shows dots.
        if (auto* field = dynamic_cast<platform::TextField*>(v))
            shown = field->text().empty() ? field->placeholder() : field->text();
        // Fields match on their contents or placeholder, not on the displayed text, and the view
        // must be visible.
        return shown && *shown == text && v->isVisible();
    });
    return it != views.rend() ? *it : nullptr;
}

platform::Button* findButton(const std::string& title, View* root) {
    auto views = allViews(root);
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        auto* button = dynamic_cast<platform::Button*>(*it);
        // The title must match exactly; hidden buttons are skipped so a button behind a closed
        // panel is not chosen.
        if (button && button->currentTitle() == title && button->isVisible()) return button;
    }
    return nullptr;
}

std::vector<std::string> visibleTexts(View* root) {
    std::vector<std::string> texts;
    for (View* v : allViews(root)) {
        auto shown = shownText(*v);
        if (shown && !shown->empty() && v->isVisible()) texts.push_back(*shown);
    }
    return texts;
}

bool isTextVisible(const std::string& text, View* root) {
    auto texts = visibleTexts(root);
    // Only a whole-text match counts; a substring of a label does not.
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

::testing::AssertionResult tap(View& view) {
    if (!view.isVisible()) return ::testing::AssertionFailure() << describe(view) << " is not visible";
    platform::Window* window = view.window();
    platform::Rect area = visibleRect(view);
    // A zero-sized or fully clipped view fails here before any hit test.
    if (area.width() <= 0 || area.height() <= 0)
        return ::testing::AssertionFailure() << describe(view) << " has no area on screen";
    platform::Point point = area.center();
    View* hit = window->hitTest(point);
    // A hit on a subview of the target, such as a label inside it, still counts as reaching the
    // view.
    if (!hit || !hit->isDescendantOf(&view)) {
        return ::testing::AssertionFailure()
               << "a tap on " << describe(view) << " would reach " << (hit ? describe(*hit) : std::string("nothing"));
    }
    // The tap is sent only after every check passes, so a failure leaves the interface untouched.
    window->tap(point);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult tapButton(const std::string& title, View* root) {
    platform::Button* button = findButton(title, root);
    if (!button) return ::testing::AssertionFailure() << "no visible button \"" << title << "\"";
    return tap(*button);
}

::testing::AssertionResult tapTag(long tag, View* root) {
    View* view = findByTag(tag, root);
    if (!view) return ::testing::AssertionFailure() << "no view with tag " << tag;
    return tap(*view);
}

::testing::AssertionResult typeInto(platform::TextField& field, const std::string& text) {
    if (!field.isFirstResponder()) {
        if (auto tapped = tap(field); !tapped) return tapped;
        // A tap that lands but does not start editing is reported rather than typing into nothing.
        if (!field.isFirstResponder()) return ::testing::AssertionFailure() << "the field did not begin editing";
    }
    // Each slice covers one whole character at its byte offset, so a multi-byte character reaches
    // insertText in one piece.
    for (const auto& character : platform::utf16::characters(text))
        field.insertText(text.substr(character.byteOffset, character.byteLength));
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult pasteInto(platform::TextField& field, const std::string& text) {
    if (!field.isFirstResponder()) {
        if (auto tapped = tap(field); !tapped) return tapped;
        if (!field.isFirstResponder()) return ::testing::AssertionFailure() << "the field did not begin editing";
    }
    // The whole text goes in as a single edit.
    field.insertText(text);
    return ::testing::AssertionSuccess();
}

platform::AlertPanel* topAlert() {
    auto views = allViews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        auto* alert = dynamic_cast<platform::AlertPanel*>(*it);
        if (alert && alert->isVisible()) return alert;
    }
    return nullptr;
}

std::optional<std::string> topAlertTitle() {
    platform::AlertPanel* alert = topAlert();
    return alert ? alert->title() : std::nullopt;
}

std::optional<std::string> topAlertMessage() {
    platform::AlertPanel* alert = topAlert();
    return alert ? alert->message() : std::nullopt;
}

std::vector<std::string> topAlertButtons() {
    std::vector<std::string> titles;
    if (platform::AlertPanel* alert = topAlert())
        for (const auto& spec : alert->buttonSpecs()) titles.push_back(spec.title);
    return titles;
}

::testing::AssertionResult answerAlert(const std::string& buttonTitle) {
    platform::AlertPanel* alert = topAlert();
    if (!alert) return ::testing::AssertionFailure() << "no alert shows";
    // The first button in the alert's order with that title is tapped, still through the hit test.
    for (const auto& button : alert->buttons())
        if (button->currentTitle() == buttonTitle) return tap(*button);
    return ::testing::AssertionFailure() << "the top alert has no button \"" << buttonTitle << "\"";
}

}  // namespace vorntest
