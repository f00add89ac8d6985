#pragma once
// Cookies written into the engine's cookie store through its cookie manager, and the main-frame
// navigations asked for after them, in the order asked:
// - a write waits for the scripts handed to the page before it (a page cookie script writes the
//   same slots, and a write of it landing later would reorder them), at most
//   kScriptWaitMilliseconds, so that a page stuck in a loop cannot hold the load back;
// - a write's cookies go in the order given: the engine sends cookies of one path in the order
//   they were stored, so each slot is emptied first, and the store is read back afterwards (a
//   write of the page's may land in between; then the cookies are written again, a few times at
//   most);
// - a navigation starts once every write asked before it started is in (before the view's first
//   navigation, once the writes are sent: see writeCookies), so a write goes ahead of a navigation
//   still waiting; one that a newer navigation replaces before it started never starts.
// Nothing else of the store is read, set aside or put back. Each call to the engine keeps the
// network session alive until it answers, so a view that goes while one is out crashes nothing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <webkit/webkit.h>

#include "platform/gtk/web/scripts_in_flight.h"
#include "platform/net/http_cookie.h"

namespace platform::gtk {

class CookieWriteQueue {
public:
    static constexpr unsigned kScriptWaitMilliseconds = 2000;
    // Times a step's cookies are written again at most, where the store does not read back in
    // their order.
    static constexpr int kMaxRounds = 3;

    // `session` and `scripts` outlive the queue.
    CookieWriteQueue(WebKitNetworkSession* session, const ScriptsInFlight& scripts);
    // What is still queued never happens; answers still out find nobody.
    ~CookieWriteQueue();
    CookieWriteQueue(const CookieWriteQueue&) = delete;
    CookieWriteQueue& operator=(const CookieWriteQueue&) = delete;

    void write(std::vector<HttpCookie> cookies);
    // `go` starts the navigation; it runs at once when nothing is queued before it.
    void navigate(std::function<void()> go);
    // A script handed to the page finished: a write waiting for it may go on.
    void scriptFinished();

private:
    struct Step {
        std::vector<HttpCookie> cookies;  // a write
        std::function<void()> go;         // a navigation; empty once a newer one replaced it
        bool navigation = false;
        std::uint64_t afterScript = 0;  // a write waits for the scripts handed up to this one
    };

    void runNext();
    void startWrite();
    void writeCookies();
    void cookieAnswered();
    void readBack(GList* stored);
    void finishWrite();
    void stopScriptWait();

    WebKitNetworkSession* session_;
    const ScriptsInFlight& scripts_;
    std::deque<Step> steps_;
    bool busy_ = false;            // the front step is under way
    guint scriptWait_ = 0;         // the time-out while a write waits for scripts; 0 when none
    std::size_t answersLeft_ = 0;  // cookies of the front write not yet answered
    int rounds_ = 0;               // the front write's repeated writes so far
    bool pageStarted_ = false;     // a navigation of the view has started
    // What the engine's answers and the time-out hold: the queue while it lives, null after.
    std::shared_ptr<CookieWriteQueue*> self_ = std::make_shared<CookieWriteQueue*>(this);
};

}  // namespace platform::gtk
