#include "platform/gtk/web/cookie_write_queue.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/runtime/log.h"

namespace platform::gtk {

namespace {

using Self = std::shared_ptr<CookieWriteQueue*>;

SoupCookie* soupCookieOf(const HttpCookie& cookie) {
    SoupCookie* soup =
        soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(), cookie.path.c_str(), -1);
    if (cookie.expires) {
        GDateTime* expires = g_date_time_new_from_unix_utc(*cookie.expires);
        if (expires) {
            soup_cookie_set_expires(soup, expires);
            g_date_time_unref(expires);
        }
    }
    soup_cookie_set_secure(soup, cookie.secure);
    soup_cookie_set_http_only(soup, cookie.httpOnly);
    return soup;
}

// The engine drops its own hold on the cookie manager only after this answer has returned: were the
// session to go inside the answer, the manager would outlive it for that moment, and its end then
// touches the session gone. So the session is let go a main-loop turn later.
void releaseLater(WebKitNetworkSession* session) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            g_object_unref(data);
            return G_SOURCE_REMOVE;
        },
        session, nullptr);
}

// An address every cookie of `cookies` is sent to (they share their domain and path); nullopt when
// they do not, or when there is none.
std::optional<std::string> addressOf(const std::vector<HttpCookie>& cookies) {
    if (cookies.empty()) return std::nullopt;
    const HttpCookie& first = cookies.front();
    for (const HttpCookie& cookie : cookies)
        if (cookie.domain != first.domain || cookie.path != first.path || cookie.secure != first.secure)
            return std::nullopt;
    const std::string host = first.domain.starts_with('.') ? first.domain.substr(1) : first.domain;
    if (host.empty()) return std::nullopt;
    return (first.secure ? "https://" : "http://") + host + first.path;
}

// Whether `stored` (what the store sends to that address, in order) holds each of `cookies` once,
// with its value, in their order; cookies of other names may stand between them.
bool inOrder(GList* stored, const std::vector<HttpCookie>& cookies) {
    std::size_t next = 0;
    for (GList* item = stored; item; item = item->next) {
        auto* cookie = static_cast<SoupCookie*>(item->data);
        const std::string name = soup_cookie_get_name(cookie);
        const auto ours =
            std::find_if(cookies.begin(), cookies.end(), [&](const HttpCookie& wanted) { return wanted.name == name; });
        if (ours == cookies.end()) continue;
        if (static_cast<std::size_t>(ours - cookies.begin()) != next || ours->value != soup_cookie_get_value(cookie))
            return false;
        ++next;
    }
    return next == cookies.size();
}

// What one call to the cookie manager holds until it answers.
struct CookieCall {
    Self queue;
    WebKitNetworkSession* session;  // a reference of its own: the manager lives as long as it does
    bool awaited = true;            // the queue waits for this answer
};

}  // namespace

CookieWriteQueue::CookieWriteQueue(WebKitNetworkSession* session, const ScriptsInFlight& scripts)
    : session_(session), scripts_(scripts) {}

CookieWriteQueue::~CookieWriteQueue() {
    *self_ = nullptr;
    stopScriptWait();
}

void CookieWriteQueue::write(std::vector<HttpCookie> cookies) {
    if (cookies.empty()) return;
    Step step;
    step.cookies = std::move(cookies);
    step.afterScript = scripts_.lastStarted();
    // Ahead of a navigation still waiting: a logout's write asked while the reload after a login
    // waits for that login's write must be in before the reload's request goes. (The front step,
    // under way, stays first.)
    auto at = steps_.begin();
    if (busy_ && at != steps_.end()) ++at;
    at = std::find_if(at, steps_.end(), [](const Step& waiting) { return waiting.navigation; });
    steps_.insert(at, std::move(step));
    runNext();
}

void CookieWriteQueue::navigate(std::function<void()> go) {
    for (Step& waiting : steps_)
        if (waiting.navigation) waiting.go = nullptr;  // replaced before it started
    Step step;
    step.navigation = true;
    step.go = std::move(go);
    steps_.push_back(std::move(step));
    runNext();
}

void CookieWriteQueue::runNext() {
    while (!busy_ && !steps_.empty()) {
        if (!steps_.front().navigation) {
            busy_ = true;
            startWrite();
            return;
        }
        std::function<void()> go = std::move(steps_.front().go);
        steps_.pop_front();
        if (go) {
            pageStarted_ = true;
            go();  // may queue more; the loop takes it from here
        }
    }
}

void CookieWriteQueue::startWrite() {
    if (!scripts_.anyUpTo(steps_.front().afterScript)) {
        writeCookies();
        return;
    }
    auto* held = new Self(self_);
    scriptWait_ = g_timeout_add_full(
        G_PRIORITY_DEFAULT, kScriptWaitMilliseconds,
        [](gpointer data) -> gboolean {
            if (CookieWriteQueue* queue = **static_cast<Self*>(data)) {
                queue->scriptWait_ = 0;  // this source ends with the call
                log("the page's scripts did not finish in time; the cookies go into the store all the same");
                queue->writeCookies();
            }
            return G_SOURCE_REMOVE;
        },
        held, [](gpointer data) { delete static_cast<Self*>(data); });
}

void CookieWriteQueue::scriptFinished() {
    if (!scriptWait_ || steps_.empty() || scripts_.anyUpTo(steps_.front().afterScript)) return;
    stopScriptWait();
    writeCookies();
}

void CookieWriteQueue::stopScriptWait() {
    if (scriptWait_) g_source_remove(scriptWait_);
    scriptWait_ = 0;
}

void CookieWriteQueue::writeCookies() {
    // A cookie written over its slot keeps the place of the one it replaces, and the engine sends
    // the cookies of one path in the order of those places: each slot is emptied first (a cookie
    // that expired long ago empties it, whatever it held), then the cookies go in, in order. All
    // calls go out at once: the network process takes them in the order sent.
    std::vector<SoupCookie*> calls;
    for (const HttpCookie& cookie : steps_.front().cookies) {
        HttpCookie emptying = cookie;
        emptying.expires = 0;
        calls.push_back(soupCookieOf(emptying));
    }
    for (const HttpCookie& cookie : steps_.front().cookies) calls.push_back(soupCookieOf(cookie));
    WebKitCookieManager* manager = webkit_network_session_get_cookie_manager(session_);
    // Before the view's first navigation no page process talks to the network process yet: the
    // engine makes the page's connection to it with a message sent after these on the same
    // channel, so no request of the page can come before them, and nothing of the page can write
    // in between. The first load need not wait for the answers, which saves a start-up the time
    // of launching the network process before the page's own.
    const bool waitForAnswers = pageStarted_;
    answersLeft_ = waitForAnswers ? calls.size() : 0;
    for (SoupCookie* soup : calls) {
        webkit_cookie_manager_add_cookie(
            manager, soup, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<CookieCall> call(static_cast<CookieCall*>(data));
                GError* error = nullptr;
                if (!webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error)) {
                    log("a cookie could not be written into the web view's store");
                    if (error) g_error_free(error);
                }
                releaseLater(call->session);
                if (CookieWriteQueue* queue = *call->queue; queue && call->awaited) queue->cookieAnswered();
            },
            new CookieCall{self_, WEBKIT_NETWORK_SESSION(g_object_ref(session_)), waitForAnswers});
        soup_cookie_free(soup);
    }
    if (!waitForAnswers) finishWrite();
}

void CookieWriteQueue::cookieAnswered() {
    if (answersLeft_ == 0 || --answersLeft_ > 0) return;
    const std::optional<std::string> address = addressOf(steps_.front().cookies);
    if (!address || rounds_ >= kMaxRounds) {
        finishWrite();
        return;
    }
    // A write of the page's that landed between the emptying and the writing leaves the slots in
    // its order: read back, and written once more when so.
    webkit_cookie_manager_get_cookies(
        webkit_network_session_get_cookie_manager(session_), address->c_str(), nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<CookieCall> call(static_cast<CookieCall*>(data));
            GError* error = nullptr;
            GList* stored = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
            if (error) {
                log("the web view's cookies could not be read back; they are written once more");
                g_error_free(error);
            }
            releaseLater(call->session);
            if (CookieWriteQueue* queue = *call->queue) queue->readBack(stored);
            g_list_free_full(stored, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
        },
        new CookieCall{self_, WEBKIT_NETWORK_SESSION(g_object_ref(session_))});
}

void CookieWriteQueue::readBack(GList* stored) {
    if (inOrder(stored, steps_.front().cookies)) {
        finishWrite();
        return;
    }
    ++rounds_;
    writeCookies();
}

void CookieWriteQueue::finishWrite() {
    rounds_ = 0;
    steps_.pop_front();
    busy_ = false;
    runNext();
}

}  // namespace platform::gtk
