/*
 * Runs a one-line text field's editing state over UTF-16 unit ranges. becomeFirstResponder and
 * resignFirstResponder ask the delegate, then update the window's weak firstResponder_ and
 * editing_. They lay out the accessory views, whose visibility depends on editing, and show or
 * hide the application keyboard when a launch is running. Every keyboard entry point ends in
 * replaceText, which widens the range to whole characters, asks shouldChangeCharactersInRange,
 * rewrites text_ and leaves the caret after the new text. setText and setSelectedRange ask nobody
 * and send no events.
 */
#include "platform/views/text_field.h"

#include <string_view>

#include "platform/base/utf16.h"
#include "platform/runtime/running_launch.h"
#include "platform/views/application.h"
#include "platform/views/keyboard.h"
#include "platform/views/window.h"

namespace platform {

namespace {

// Outside a running launch there is no keyboard to show or hide, so callers get nullptr and skip
// it.
Keyboard* runningKeyboard() { return launchRunning() ? &Application::shared().keyboard() : nullptr; }

// Never matches no case, so a Never view or clear button is hidden whether or not the field edits.
bool shows(ViewMode mode, bool editing) {
    return mode == ViewMode::Always || (mode == ViewMode::WhileEditing && editing) ||
           (mode == ViewMode::UnlessEditing && !editing);
}

// The range clamped to the text and widened to whole characters; an empty one inside a surrogate pair
// moves before the pair rather than taking it.
TextRange wholeCharacters(std::string_view text, TextRange range) {
    if (range.length == 0) return {utf16::length(text.substr(0, utf16::byteOffset(text, range.location))), 0};
    const utf16::ByteSpan span = utf16::byteSpan(text, range.location, range.length);
    return {utf16::length(text.substr(0, span.begin)), utf16::length(text.substr(span.begin, span.end - span.begin))};
}

// The caret counts UTF-16 units, not bytes: "héllo" gives {5, 0} though it is 6 bytes long.
TextRange caretAtEnd(std::string_view text) { return {utf16::length(text), 0}; }

}  // namespace

TextField::TextField(Rect frame) : Control(frame) {}

TextField::~TextField() = default;

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // An old selection could point past the new text, so the caret moves to the end.
    selection_ = caretAtEnd(text_);
}

void TextField::setSelectedRange(TextRange range) { selection_ = wholeCharacters(text_, range); }

std::string TextField::displayedText() const {
    if (text_.empty()) return placeholder_.value_or("");
    if (!secure_) return text_;
    std::string dots;
    // One dot per character, not per unit or byte: an emoji of two units shows one dot.
    for (std::size_t i = 0, n = utf16::characters(text_).size(); i < n; ++i) dots += "\u2022";
    return dots;
}

void TextField::setLeftView(std::shared_ptr<View> view) {
    // The old view is detached only if it still hangs in this field; one moved elsewhere stays
    // where it is.
    if (leftView_ && leftView_->superview() == this) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    layoutAccessoryViews();
}

void TextField::setLeftViewMode(ViewMode mode) {
    leftViewMode_ = mode;
    layoutAccessoryViews();
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_ && rightView_->superview() == this) rightView_->removeFromSuperview();
    rightView_ = std::move(view);
    layoutAccessoryViews();
}

void TextField::setRightViewMode(ViewMode mode) {
    rightViewMode_ = mode;
    layoutAccessoryViews();
}

void TextField::setFrame(Rect frame) {
    Control::setFrame(frame);
    layoutAccessoryViews();
}

void TextField::layoutAccessoryViews() {
    auto place = [this](const std::shared_ptr<View>& view, ViewMode mode, bool atLeft) {
        if (!view) return;
        if (!shows(mode, editing_)) {
            if (view->superview() == this) view->removeFromSuperview();
            return;
        }
        Size size = view->frame().size;
        // A right view of width 20 in a 200-wide field sits at x 180; both sides centre vertically
        // by (field height - view height) / 2.
        double x = atLeft ? 0 : frame().width() - size.width;
        view->setFrame(Rect(x, (frame().height() - size.height) / 2, size.width, size.height));
        // Re-adding would move it to the end of the subviews, so it is added only when absent.
        if (view->superview() != this) addSubview(view);
    };
    place(leftView_, leftViewMode_, true);
    place(rightView_, rightViewMode_, false);
}

bool TextField::becomeFirstResponder() {
    // A field already editing answers true without asking the delegate again.
    if (editing_) return true;
    if (!window() || !enabled()) return false;
    if (delegate_ && !delegate_->textFieldShouldBeginEditing(*this)) return false;
    Window* w = window();
    // The delegate ran its own code, so window and editing are read again: a field the delegate
    // made edit answers true, one it took out of the window answers false.
    if (!w || editing_) return editing_;
    if (TextField* current = w->firstResponder(); current && current != this) {
        if (current->delegate_ && !current->delegate_->textFieldShouldEndEditing(*current)) return false;
        // The keyboard stays up for the field that takes over.
        w->firstResponder_.reset();
        current->finishEditing(/*keyboardStays=*/true);
        // The old field's callbacks may have moved this field, so the window is fetched again.
        w = window();
        if (!w) return false;
    }
    editing_ = true;
    selection_ = caretAtEnd(text_);
    // shared_from_this requires this field to be owned by a shared_ptr; the window keeps only a
    // weak reference.
    w->firstResponder_ = std::static_pointer_cast<TextField>(shared_from_this());
    layoutAccessoryViews();
    if (delegate_) delegate_->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    // The delegate or an action target may have ended editing during the callbacks above, so the
    // keyboard shows only if this field still edits.
    if (Keyboard* keyboard = runningKeyboard(); keyboard && editing_) keyboard->show();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!editing_) return true;
    if (delegate_ && !delegate_->textFieldShouldEndEditing(*this)) return false;
    // The delegate may have ended editing itself while answering, leaving nothing to do.
    if (!editing_) return true;
    // The pointer is cleared only when it names this field, so another field's claim stays
    // untouched.
    if (Window* w = window(); w && w->firstResponder_.lock().get() == this) w->firstResponder_.reset();
    finishEditing();
    return true;
}

void TextField::finishEditing(bool keyboardStays) {
    if (!editing_) return;
    editing_ = false;
    // A callback below may drop the last owner of this field; the local shared_ptr keeps it alive
    // to the end of the call, and is null for a field never owned by a shared_ptr.
    auto keepAlive = weak_from_this().lock();
    layoutAccessoryViews();
    if (delegate_) delegate_->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    if (keyboardStays) return;
    Keyboard* keyboard = runningKeyboard();
    Window* w = window();
    bool someoneEdits = w && w->firstResponder();
    // The keyboard hides only when no other field took first responder in the meantime.
    if (keyboard && !someoneEdits) keyboard->hide();
}

bool TextField::replaceText(TextRange range, const std::string& text) {
    if (!editing_) return false;
    range = wholeCharacters(text_, range);
    if (delegate_ && !delegate_->shouldChangeCharactersInRange(*this, range, text)) return false;
    text_ = utf16::replace(text_, range.location, range.length, text);
    // The caret lands after the inserted text: replacing {2, 3} with "ab" leaves it at {4, 0}.
    selection_ = {range.location + utf16::length(text), 0};
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::insertText(const std::string& text) { return replaceText(selection_, text); }

bool TextField::deleteBackward() {
    if (selection_.length > 0) return replaceText(selection_, "");
    // A caret at the start has nothing before it; the answer is false and nobody is asked.
    if (selection_.location == 0) return false;
    // One unit back lies inside the pair when the caret follows one; widening takes the whole pair.
    return replaceText({selection_.location - 1, 1}, "");
}

bool TextField::deleteForward() {
    if (selection_.length > 0) return replaceText(selection_, "");
    // Likewise a caret at the end has nothing after it.
    if (selection_.location >= utf16::length(text_)) return false;
    return replaceText({selection_.location, 1}, "");
}

bool TextField::pressReturn() {
    if (!editing_) return false;
    bool shouldReturn = !delegate_ || delegate_->textFieldShouldReturn(*this);
    // Editing ends on return only when some target listens for EditingDidEndOnExit; otherwise the
    // delegate's answer still comes back but the field keeps editing.
    if (shouldReturn && actionCount(ControlEvent::EditingDidEndOnExit) > 0) {
        sendActions(ControlEvent::EditingDidEndOnExit);
        resignFirstResponder();
    }
    return shouldReturn;
}

bool TextField::clearText() {
    // Editing is not required here: with mode UnlessEditing or Always, a field that is not editing
    // can be cleared too.
    if (text_.empty() || !shows(clearButtonMode_, editing_)) return false;
    if (delegate_ && !delegate_->textFieldShouldClear(*this)) return false;
    text_.clear();
    selection_ = {};
    sendActions(ControlEvent::EditingChanged);
    return true;
}

bool TextField::handleTap() {
    if (enabled()) becomeFirstResponder();
    // Answers true even when disabled, so the tap counts as taken.
    return true;
}

}  // namespace platform
