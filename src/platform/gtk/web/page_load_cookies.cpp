#include "platform/gtk/web/page_load_cookies.h"

#include <algorithm>

#include "platform/runtime/log.h"

namespace platform::gtk {

namespace {

using Self = std::shared_ptr<PageLoadCookies>;

// The reference an engine callback holds to the sequence, handed over as user data.
Self* hold(const Self& self) { return new Self(self); }
Self take(gpointer data) {
    std::unique_ptr<Self> held(static_cast<Self*>(data));
    return *held;
}

bool reportError(GError* error, const char* what) {
    if (!error) return false;
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) log(what);
    g_error_free(error);
    return true;
}

}  // namespace

PageLoadCookies::PageLoadCookies(PageLoadTarget& target, std::string url, HeaderList headers,
                                 std::vector<HttpCookie> cookies)
    : target_(&target), url_(std::move(url)), headers_(std::move(headers)), cookies_(std::move(cookies)) {}

PageLoadCookies::~PageLoadCookies() {
    if (scriptWait_) g_source_remove(scriptWait_);
}

void PageLoadCookies::start(const ScriptsInFlight& scripts) {
    afterScript_ = scripts.lastStarted();
    if (!scripts.anyUpTo(afterScript_)) {
        removeSameNamedCookies();
        return;
    }
    // The timeout holds only a weak reference: the sequence goes with its view.
    auto* weak = new std::weak_ptr<PageLoadCookies>(weak_from_this());
    scriptWait_ = g_timeout_add_full(
        G_PRIORITY_DEFAULT, kScriptWaitMilliseconds,
        [](gpointer data) -> gboolean {
            if (Self self = static_cast<std::weak_ptr<PageLoadCookies>*>(data)->lock()) {
                const bool waiting = self->scriptWait_ != 0;
                self->scriptWait_ = 0;
                if (self->target_ && waiting) {
                    log("the page's scripts did not finish before its load; the load goes ahead");
                    self->removeSameNamedCookies();
                }
            }
            return G_SOURCE_REMOVE;
        },
        weak, [](gpointer data) { delete static_cast<std::weak_ptr<PageLoadCookies>*>(data); });
}

void PageLoadCookies::scriptFinished(const ScriptsInFlight& scripts) {
    if (!target_ || !scriptWait_ || scripts.anyUpTo(afterScript_)) return;
    g_source_remove(scriptWait_);
    scriptWait_ = 0;
    removeSameNamedCookies();
}

void PageLoadCookies::drop() { target_ = nullptr; }

void PageLoadCookies::readStoredCookies(StoredCookiesStep then) {
    if (!target_) return;
    struct Read {
        Self self;
        StoredCookiesStep then;
    };
    webkit_cookie_manager_get_cookies(
        target_->cookieManager(), url_.c_str(), target_->loadCancellable(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Read> read(static_cast<Read*>(data));
            GError* error = nullptr;
            GList* stored = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
            const bool unread = reportError(error, "the page's stored cookies could not be read");
            if (read->self->target_) ((*read->self).*(read->then))(unread ? nullptr : stored, unread);
            g_list_free_full(stored, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
        },
        new Read{shared_from_this(), then});
}

bool PageLoadCookies::isOurs(const std::string& name) const {
    return std::any_of(cookies_.begin(), cookies_.end(), [&](const HttpCookie& ours) { return ours.name == name; });
}

void PageLoadCookies::removeSameNamedCookies() { readStoredCookies(&PageLoadCookies::removeFrom); }

void PageLoadCookies::removeFrom(GList* stored, bool /*unread*/) {
    std::vector<SoupCookie*> sameNamed;
    for (GList* item = stored; item; item = item->next) {
        auto* cookie = static_cast<SoupCookie*>(item->data);
        if (isOurs(soup_cookie_get_name(cookie))) sameNamed.push_back(cookie);
    }
    deletionsLeft_ = sameNamed.size();
    if (sameNamed.empty()) storeNext();
    for (SoupCookie* cookie : sameNamed)
        webkit_cookie_manager_delete_cookie(
            target_->cookieManager(), cookie, target_->loadCancellable(),
            [](GObject* source, GAsyncResult* result, gpointer data) {
                Self self = take(data);
                GError* error = nullptr;
                webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
                reportError(error, "an older cookie of the page load could not be removed");
                if (--self->deletionsLeft_ == 0) self->storeNext();
            },
            hold(shared_from_this()));
}

void PageLoadCookies::storeNext() {
    if (!target_) return;
    if (nextCookie_ == cookies_.size()) {
        verifyOrder();
        return;
    }
    const HttpCookie& cookie = cookies_[nextCookie_++];
    SoupCookie* soupCookie =
        soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(), cookie.path.c_str(), -1);
    webkit_cookie_manager_add_cookie(
        target_->cookieManager(), soupCookie, target_->loadCancellable(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            Self self = take(data);
            GError* error = nullptr;
            webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
            reportError(error, "a cookie of the page load could not be stored");
            self->storeNext();
        },
        hold(shared_from_this()));
    soup_cookie_free(soupCookie);
}

void PageLoadCookies::verifyOrder() { readStoredCookies(&PageLoadCookies::loadIfInOrder); }

void PageLoadCookies::loadIfInOrder(GList* stored, bool unread) {
    if (!unread && !sentInOrder(stored) && rounds_ < kMaxRounds) {
        // A write of the page's came in between: the same cookies once more.
        ++rounds_;
        nextCookie_ = 0;
        removeSameNamedCookies();
        return;
    }
    PageLoadTarget* target = target_;
    target_ = nullptr;
    target->loadNow(url_, headers_);
}

bool PageLoadCookies::sentInOrder(GList* stored) const {
    std::size_t next = 0;
    for (GList* item = stored; item; item = item->next) {
        auto* cookie = static_cast<SoupCookie*>(item->data);
        const std::string name = soup_cookie_get_name(cookie);
        if (!isOurs(name)) continue;
        if (next == cookies_.size() || cookies_[next].name != name ||
            cookies_[next].value != soup_cookie_get_value(cookie))
            return false;
        ++next;
    }
    return next == cookies_.size();
}

}  // namespace platform::gtk
