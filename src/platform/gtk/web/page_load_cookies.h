#pragma once
// The cookies of a page load's "Cookie" header, on their way into the session's cookie store. The
// engine writes a request's Cookie header from that store, oldest cookie first, so the order the
// header had (the login cookies' fixed order) holds only when:
// - the scripts handed to the page before the load have run: a page cookie script would
//   otherwise write the same cookies again, later, and so in its own order;
// - cookies of the same names the page would be sent are gone first (another domain or path);
// - the cookies are then stored one after the other, in the header's order;
// - read back, they stand in that order (a write of the page's that came in between makes the
//   sequence run again, a few times at most).
// Then the load starts. A newer load drops one still waiting; so does the view going.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <webkit/webkit.h>

#include "platform/net/http_cookie.h"
#include "platform/web/web_view.h"

namespace platform::gtk {

// What the page-load cookies need of a web view; outlives neither the view nor its session.
class PageLoadTarget {
public:
    virtual ~PageLoadTarget() = default;
    virtual WebKitCookieManager* cookieManager() = 0;
    virtual GCancellable* loadCancellable() = 0;  // cancelled when the view goes
    virtual void loadNow(const std::string& url, const HeaderList& headers) = 0;
};

// Scripts handed to the page and not finished yet, by the serial each got when it was handed over.
class ScriptsInFlight {
public:
    std::uint64_t started() {
        inFlight_.insert(++last_);
        return last_;
    }
    void finished(std::uint64_t serial) { inFlight_.erase(serial); }
    std::uint64_t lastStarted() const { return last_; }
    bool anyUpTo(std::uint64_t serial) const { return !inFlight_.empty() && *inFlight_.begin() <= serial; }

private:
    std::set<std::uint64_t> inFlight_;
    std::uint64_t last_ = 0;
};

class PageLoadCookies : public std::enable_shared_from_this<PageLoadCookies> {
public:
    // Waits at most this long for the earlier scripts: a page stuck in a loop must not keep the
    // reload that would replace it from starting.
    static constexpr unsigned kScriptWaitMilliseconds = 2000;

    PageLoadCookies(PageLoadTarget& target, std::string url, HeaderList headers, std::vector<HttpCookie> cookies);
    ~PageLoadCookies();

    // Starts once the scripts handed to the page so far have finished (scriptFinished()).
    void start(const ScriptsInFlight& scripts);
    // A script finished; the load goes on when none it waits for is left.
    void scriptFinished(const ScriptsInFlight& scripts);
    // The load will not happen: superseded by a newer one, or the view goes.
    void drop();

private:
    static constexpr int kMaxRounds = 3;

    // Reads the store's cookies for the address, in the order a request carries them, and hands
    // them to `then` (none, and `unread`, when they could not be read).
    using StoredCookiesStep = void (PageLoadCookies::*)(GList* stored, bool unread);
    void readStoredCookies(StoredCookiesStep then);
    bool isOurs(const std::string& name) const;
    void removeSameNamedCookies();
    void removeFrom(GList* stored, bool unread);
    void storeNext();
    void verifyOrder();
    void loadIfInOrder(GList* stored, bool unread);
    // Whether our cookies come in `stored` in the header's order, with their values, each once.
    bool sentInOrder(GList* stored) const;

    PageLoadTarget* target_;  // null once dropped or done
    std::string url_;
    HeaderList headers_;
    std::vector<HttpCookie> cookies_;
    std::uint64_t afterScript_ = 0;
    guint scriptWait_ = 0;  // the timeout while waiting for the scripts; 0 when not waiting
    std::size_t deletionsLeft_ = 0;
    std::size_t nextCookie_ = 0;
    int rounds_ = 0;
};

}  // namespace platform::gtk
