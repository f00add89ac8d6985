#pragma once
// The cookies of a page load's "Cookie" header. The engine drops a Cookie header given with a load
// and writes one from the session's cookie store, oldest cookie first; so for the length of the
// request the header's cookies stand in the store, and afterwards the store holds again what it
// held before (what the page's own scripts wrote), as if they had never been there: a load's
// cookies go to its request alone.
//
// The header's order (the login cookies' fixed order) holds only when:
// - the scripts handed to the page before the load have run: a page cookie script would
//   otherwise write the same cookies again, later, and so in its own order;
// - cookies of the same names the page would be sent are out of the store first (the page's own
//   writes, the server's); they are kept aside, and come back afterwards;
// - the cookies are then stored one after the other, in the header's order;
// - read back, they stand in that order (a write of the page's that came in between makes the
//   sequence run again, a few times at most).
// Then the load starts. Once its request has gone out (its main-frame response arrived, or it
// failed, or a newer load comes), the header's cookies leave the store and the ones kept aside come
// back where nobody wrote since (the server's answer, or the page): into the slots (name, domain,
// path) where ours still stand, or, for other slots, where nothing stands. The page's scripts handed
// over before that run first. A newer load waits for all this; the view going drops everything (its
// session goes with it).
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <webkit/webkit.h>

#include "platform/net/http_cookie.h"
#include "platform/web/web_view.h"

namespace platform::gtk {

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

// What the page-load cookies need of a web view; outlives neither the view nor its session.
class PageLoadTarget {
public:
    virtual ~PageLoadTarget() = default;
    virtual WebKitCookieManager* cookieManager() = 0;
    virtual GCancellable* loadCancellable() = 0;  // cancelled when the view goes
    virtual const ScriptsInFlight& scriptsInFlight() = 0;
};

class PageLoadCookies : public std::enable_shared_from_this<PageLoadCookies> {
public:
    // Waits at most this long for the earlier scripts: a page stuck in a loop must not keep the
    // reload that would replace it from starting.
    static constexpr unsigned kScriptWaitMilliseconds = 2000;

    // `go` starts the load (or reloads the page) at `url`; it runs only while the target lives.
    PageLoadCookies(PageLoadTarget& target, std::string url, std::vector<HttpCookie> cookies, std::function<void()> go);
    ~PageLoadCookies();
    PageLoadCookies(const PageLoadCookies&) = delete;
    PageLoadCookies& operator=(const PageLoadCookies&) = delete;

    // Starts once the scripts handed to the page so far have finished (scriptFinished()).
    void start();
    // A script finished; the sequence goes on when none it waits for is left.
    void scriptFinished();

    // The main frame started a load; the first one after the load was handed to the engine is it.
    void mainFrameLoadStarted();
    // Whether a main-frame response now is the load's own: its request has gone out.
    bool awaitsItsResponse() const;
    // The load's request has gone out (its main-frame response arrived, it failed, its process
    // ended): the store is put back, then `then` runs. Before the load started nothing happens
    // and `then` is dropped.
    void requestWentOut(std::function<void()> then = {});
    // A newer load replaces this one: this one never starts if it has not yet; the store is put
    // back, then `then` runs. A later call replaces an earlier `then` still waiting.
    void supersede(std::function<void()> then);
    // The view goes: nothing more happens.
    void drop();

private:
    enum class Phase { WaitingForScripts, Swapping, Loaded, Restoring, Done };
    static constexpr int kMaxRounds = 3;
    using Step = void (PageLoadCookies::*)();

    // Runs `step` once the scripts handed to the page so far have finished, or after the wait.
    void afterScripts(Step step);
    void runWaitingStep();

    // Reads the store's cookies for the address, in the order a request carries them, and hands
    // them to `then` (none, and `unread`, when they could not be read).
    using StoredCookiesStep = void (PageLoadCookies::*)(GList* stored, bool unread);
    void readStoredCookies(StoredCookiesStep then);
    // Deletes `cookies` from the store, then runs `next` (also when there are none).
    void deleteCookies(const std::vector<SoupCookie*>& cookies, Step next);
    // Adds (a copy of) `cookie` to the store, then runs `next`; logs `failure` when it fails.
    void addCookie(SoupCookie* cookie, const char* failure, Step next);
    bool isOurs(const std::string& name) const;
    // The very cookie this load stored: its name, value, domain and path, a session cookie that
    // scripts may read and any connection may carry.
    bool isOneWeStored(SoupCookie* cookie) const;
    // The name, domain and path of one of ours.
    bool isOurSlot(SoupCookie* cookie) const;
    void keepAside(SoupCookie* cookie);

    void removeSameNamedCookies();
    void removeFrom(GList* stored, bool unread);
    void storeNext();
    void verifyOrder();
    void loadIfInOrder(GList* stored, bool unread);
    // Whether our cookies come in `stored` in the header's order, with their values, each once.
    bool sentInOrder(GList* stored) const;

    void restore();
    void readForRestore();
    void removeOursFrom(GList* stored, bool unread);
    void putBackNext();
    void finish();

    PageLoadTarget* target_;  // null once dropped
    Phase phase_ = Phase::WaitingForScripts;
    std::string url_;
    std::vector<HttpCookie> cookies_;
    std::function<void()> go_;
    std::uint64_t afterScript_ = 0;
    guint scriptWait_ = 0;        // the timeout while waiting for the scripts; 0 when not waiting
    Step waitingStep_ = nullptr;  // what runs once they have finished
    std::size_t deletionsLeft_ = 0;
    std::size_t nextCookie_ = 0;
    int rounds_ = 0;
    bool storedAny_ = false;  // some of ours went into the store
    bool loadStarted_ = false;
    bool superseded_ = false;  // a newer load came while the sequence was under way
    // The store's cookies of the same names, as they were before ours came, in the order read;
    // owned copies.
    std::vector<SoupCookie*> keptAside_;
    std::size_t nextPutBack_ = 0;
    std::vector<std::function<void()>> afterRestore_;
    std::function<void()> next_;  // the newer load, once the store is back
};

}  // namespace platform::gtk
