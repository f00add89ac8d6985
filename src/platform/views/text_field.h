#pragma once
// A one-line text field. Typing reaches it only while it is first responder, through the same entry
// points for every backend (insertText, deleteBackward, deleteForward, replaceText, pressReturn,
// clearText), each asking the delegate first exactly as the phone's keyboard does. The field keeps the
// caret and the selection, so every backend edits where the player put them. Ranges count UTF-16 units.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/views/control.h"
#include "platform/views/font.h"

namespace platform {

class TextField;

struct TextRange {
    std::size_t location = 0, length = 0;  // UTF-16 units
    bool operator==(const TextRange&) const = default;
};

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // Before each edit: the range of the current text that `replacement` is to take.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class ViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };

class TextField : public Control {
public:
    explicit TextField(Rect frame = {});
    ~TextField() override;

    // Setting the text in code asks nobody and sends no event, as on the phone; the caret goes to the end.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> p) { placeholder_ = std::move(p); }
    // What a reader of the screen sees: the text (dots for secure entry), else the placeholder.
    std::string displayedText() const;

    Font font() const { return font_; }
    void setFont(Font font) { font_ = font; }
    Color textColor() const { return textColor_; }
    void setTextColor(Color c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool secureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool s) { secure_ = s; }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle s) { borderStyle_ = s; }
    bool autocorrection() const { return autocorrection_; }
    void setAutocorrection(bool a) { autocorrection_ = a; }
    AutocapitalizationType autocapitalization() const { return autocapitalization_; }
    void setAutocapitalization(AutocapitalizationType a) { autocapitalization_ = a; }
    ReturnKeyType returnKeyType() const { return returnKey_; }
    void setReturnKeyType(ReturnKeyType k) { returnKey_ = k; }
    ViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(ViewMode m) { clearButtonMode_ = m; }

    // Accessory views sit inside the field at its left and right edges, vertically centred, while
    // their mode says they show.
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    ViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(ViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    ViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(ViewMode mode);

    // Non-owning; the owner clears it.
    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* d) { delegate_ = d; }

    // Only a field in a window that is enabled and that its delegate lets begin becomes first
    // responder; the field editing before it must end first. The keyboard shows for it.
    bool becomeFirstResponder();
    // The delegate may refuse; a field that is not editing answers true.
    bool resignFirstResponder();
    bool isFirstResponder() const { return editing_; }
    bool isEditing() const { return editing_; }

    // The selected part of the text; an empty range is the caret. A field begins editing with the caret
    // at the end, as a freshly tapped field does, and every edit leaves it where the edit ends.
    TextRange selectedRange() const { return selection_; }
    // Clamped to the text and widened to whole characters, never half of a surrogate pair (a caret
    // inside one goes before it); asks nobody.
    void setSelectedRange(TextRange range);

    // Keyboard input. Each answers whether the text changed; nothing changes unless the field edits and
    // the delegate agrees to the range it is shown.
    // Typing one key, or pasting: the text takes the selection's place.
    bool insertText(const std::string& text);
    // The delete key: the selection, else the character before the caret; the forward delete key:
    // the selection, else the character after it.
    bool deleteBackward();
    bool deleteForward();
    // An edit the keyboard places itself (a word deleted, text dropped): `range`, taken as
    // setSelectedRange takes it, gets `text`.
    bool replaceText(TextRange range, const std::string& text);
    bool pressReturn();  // asks textFieldShouldReturn; it decides what happens
    bool clearText();    // the clear button

    // A tap makes the field first responder.
    bool handleTap() override;
    void setFrame(Rect frame) override;
    const char* kind() const override { return "TextField"; }

private:
    friend class Window;
    // Editing ends without asking the delegate (the first responder moved on or left the window).
    void finishEditing(bool keyboardStays = false);
    void layoutAccessoryViews();

    std::string text_;
    TextRange selection_;
    std::optional<std::string> placeholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    bool secure_ = false;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    bool autocorrection_ = true;
    AutocapitalizationType autocapitalization_ = AutocapitalizationType::Sentences;
    ReturnKeyType returnKey_ = ReturnKeyType::Default;
    ViewMode clearButtonMode_ = ViewMode::Never;
    std::shared_ptr<View> leftView_, rightView_;
    ViewMode leftViewMode_ = ViewMode::Never, rightViewMode_ = ViewMode::Never;
    TextFieldDelegate* delegate_ = nullptr;
    bool editing_ = false;
};

}  // namespace platform
