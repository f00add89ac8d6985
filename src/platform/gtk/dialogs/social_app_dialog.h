#pragma once
// One request of the application to another app, as the desktop's stand-in of that app shows it: a
// small modal window over the client's window, titled after the app, with what was asked, its
// details and one button per answer the app can give. Texts are shown as plain text (they may come
// from the page). Closing the window gives the last answer (the cancel).
#include <functional>
#include <string>
#include <utility>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace platform::gtk {

struct SocialAnswer {
    std::string title;           // the button's title, e.g. "grant"
    std::function<void()> send;  // how the app returns this answer
};

struct SocialAsk {
    std::string app;                                           // "WeChat", "QQ", "Weibo"
    std::string asked;                                         // "authorize", "share to moments", ...
    std::vector<std::pair<std::string, std::string>> details;  // label, value
    std::vector<SocialAnswer> answers;                         // in button order; the last one is the cancel
};

class SocialAppDialog {
public:
    // Shows `ask` over `parent`. The first answer the player gives (a button, or closing the window)
    // goes to `chosen` with that answer's send; `chosen` may destroy the dialog.
    SocialAppDialog(GtkWidget* parent, SocialAsk ask, std::function<void(std::function<void()> send)> chosen);
    ~SocialAppDialog();
    SocialAppDialog(const SocialAppDialog&) = delete;
    SocialAppDialog& operator=(const SocialAppDialog&) = delete;

    GtkWidget* window() const { return window_; }
    const SocialAsk& ask() const { return ask_; }
    // The button of that title; nullptr when there is none.
    GtkWidget* button(const std::string& title) const;
    // The texts the window shows, top to bottom (buttons apart).
    std::vector<std::string> texts() const;

private:
    static void onClicked(GtkWidget* button, void* self);
    static int onCloseRequest(GtkWidget* window, void* self);
    void choose(std::size_t answer);

    SocialAsk ask_;
    std::function<void(std::function<void()>)> chosen_;
    GtkWidget* window_ = nullptr;
    std::vector<GtkWidget*> labels_;
    std::vector<GtkWidget*> buttons_;
};

}  // namespace platform::gtk
