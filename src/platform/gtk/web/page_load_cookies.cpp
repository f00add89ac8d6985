#include "platform/gtk/web/page_load_cookies.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/log.h"

namespace platform::gtk {

namespace {

using Self = std::shared_ptr<PageLoadCookies>;

bool reportError(GError* error, const char* what) {
    if (!error) return false;
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) log(what);
    g_error_free(error);
    return true;
}

// One cookie of the store replaces another of the same name, domain and path.
bool sameSlot(SoupCookie* a, SoupCookie* b) {
    return g_strcmp0(soup_cookie_get_name(a), soup_cookie_get_name(b)) == 0 &&
           g_strcmp0(soup_cookie_get_domain(a), soup_cookie_get_domain(b)) == 0 &&
           g_strcmp0(soup_cookie_get_path(a), soup_cookie_get_path(b)) == 0;
}

}  // namespace

PageLoadCookies::PageLoadCookies(PageLoadTarget& target, std::string url, std::vector<HttpCookie> cookies,
                                 std::function<void()> go)
    : target_(&target), url_(std::move(url)), cookies_(std::move(cookies)), go_(std::move(go)) {}

PageLoadCookies::~PageLoadCookies() {
    if (scriptWait_) g_source_remove(scriptWait_);
    for (SoupCookie* cookie : keptAside_) soup_cookie_free(cookie);
}

// ---- waiting for the page's scripts ------------------------------------------------------------

void PageLoadCookies::start() { afterScripts(&PageLoadCookies::removeSameNamedCookies); }

void PageLoadCookies::afterScripts(Step step) {
    const ScriptsInFlight& scripts = target_->scriptsInFlight();
    afterScript_ = scripts.lastStarted();
    if (!scripts.anyUpTo(afterScript_)) {
        (this->*step)();
        return;
    }
    waitingStep_ = step;
    // The timeout holds only a weak reference: the sequence goes with its view.
    auto* weak = new std::weak_ptr<PageLoadCookies>(weak_from_this());
    scriptWait_ = g_timeout_add_full(
        G_PRIORITY_DEFAULT, kScriptWaitMilliseconds,
        [](gpointer data) -> gboolean {
            if (Self self = static_cast<std::weak_ptr<PageLoadCookies>*>(data)->lock()) {
                self->scriptWait_ = 0;  // this source ends with the call
                if (self->target_ && self->waitingStep_) {
                    log("the page's scripts did not finish in time; its load's cookies go on");
                    self->runWaitingStep();
                }
            }
            return G_SOURCE_REMOVE;
        },
        weak, [](gpointer data) { delete static_cast<std::weak_ptr<PageLoadCookies>*>(data); });
}

void PageLoadCookies::scriptFinished() {
    if (!target_ || !waitingStep_ || target_->scriptsInFlight().anyUpTo(afterScript_)) return;
    runWaitingStep();
}

void PageLoadCookies::runWaitingStep() {
    if (scriptWait_) g_source_remove(scriptWait_);
    scriptWait_ = 0;
    const Step step = std::exchange(waitingStep_, nullptr);
    (this->*step)();
}

// ---- the engine's side -------------------------------------------------------------------------

void PageLoadCookies::mainFrameLoadStarted() {
    if (phase_ == Phase::Loaded) loadStarted_ = true;
}

bool PageLoadCookies::awaitsItsResponse() const { return target_ && phase_ == Phase::Loaded && loadStarted_; }

void PageLoadCookies::requestWentOut(std::function<void()> then) {
    if (!awaitsItsResponse()) return;
    if (then) afterRestore_.push_back(std::move(then));
    restore();
}

void PageLoadCookies::supersede(std::function<void()> then) {
    next_ = std::move(then);
    switch (phase_) {
    case Phase::WaitingForScripts:
        // Nothing of the store was touched yet.
        if (scriptWait_) g_source_remove(scriptWait_);
        scriptWait_ = 0;
        waitingStep_ = nullptr;
        finish();
        break;
    case Phase::Swapping:
        superseded_ = true;  // the step under way puts the store back
        break;
    case Phase::Loaded:
        restore();
        break;
    case Phase::Restoring:
        break;  // next_ runs once the store is back
    case Phase::Done:
        finish();
        break;
    }
}

void PageLoadCookies::drop() { target_ = nullptr; }

// ---- the store ---------------------------------------------------------------------------------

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

void PageLoadCookies::deleteCookies(const std::vector<SoupCookie*>& cookies, Step next) {
    deletionsLeft_ = cookies.size();
    if (cookies.empty()) {
        (this->*next)();
        return;
    }
    struct Deletion {
        Self self;
        Step next;
    };
    for (SoupCookie* cookie : cookies)
        webkit_cookie_manager_delete_cookie(
            target_->cookieManager(), cookie, target_->loadCancellable(),
            [](GObject* source, GAsyncResult* result, gpointer data) {
                std::unique_ptr<Deletion> deletion(static_cast<Deletion*>(data));
                GError* error = nullptr;
                webkit_cookie_manager_delete_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
                reportError(error, "a cookie of the page load could not be removed");
                PageLoadCookies& self = *deletion->self;
                if (--self.deletionsLeft_ == 0 && self.target_) (self.*(deletion->next))();
            },
            new Deletion{shared_from_this(), next});
}

void PageLoadCookies::addCookie(SoupCookie* cookie, const char* failure, Step next) {
    struct Addition {
        Self self;
        const char* failure;
        Step next;
    };
    webkit_cookie_manager_add_cookie(
        target_->cookieManager(), cookie, target_->loadCancellable(),
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Addition> addition(static_cast<Addition*>(data));
            GError* error = nullptr;
            webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
            reportError(error, addition->failure);
            PageLoadCookies& self = *addition->self;
            if (self.target_) (self.*(addition->next))();
        },
        new Addition{shared_from_this(), failure, next});
}

bool PageLoadCookies::isOurs(const std::string& name) const {
    return std::any_of(cookies_.begin(), cookies_.end(), [&](const HttpCookie& ours) { return ours.name == name; });
}

bool PageLoadCookies::isOneWeStored(SoupCookie* cookie) const {
    if (!storedAny_ || soup_cookie_get_expires(cookie) || soup_cookie_get_http_only(cookie) ||
        soup_cookie_get_secure(cookie))
        return false;
    return isOurSlot(cookie) && std::any_of(cookies_.begin(), cookies_.end(), [&](const HttpCookie& ours) {
               return ours.name == soup_cookie_get_name(cookie) && ours.value == soup_cookie_get_value(cookie);
           });
}

bool PageLoadCookies::isOurSlot(SoupCookie* cookie) const {
    return std::any_of(cookies_.begin(), cookies_.end(), [&](const HttpCookie& ours) {
        return ours.name == soup_cookie_get_name(cookie) && ours.domain == soup_cookie_get_domain(cookie) &&
               ours.path == soup_cookie_get_path(cookie);
    });
}

void PageLoadCookies::keepAside(SoupCookie* cookie) {
    SoupCookie* copy = soup_cookie_copy(cookie);
    // A later write of the page's to the same slot is the one that counts.
    auto slot =
        std::find_if(keptAside_.begin(), keptAside_.end(), [&](SoupCookie* kept) { return sameSlot(kept, copy); });
    if (slot == keptAside_.end()) {
        keptAside_.push_back(copy);
        return;
    }
    soup_cookie_free(*slot);
    *slot = copy;
}

// ---- the header's cookies in, then the load ----------------------------------------------------

void PageLoadCookies::removeSameNamedCookies() {
    phase_ = Phase::Swapping;
    readStoredCookies(&PageLoadCookies::removeFrom);
}

void PageLoadCookies::removeFrom(GList* stored, bool /*unread*/) {
    if (superseded_) {
        restore();
        return;
    }
    std::vector<SoupCookie*> sameNamed;
    for (GList* item = stored; item; item = item->next) {
        auto* cookie = static_cast<SoupCookie*>(item->data);
        if (!isOurs(soup_cookie_get_name(cookie))) continue;
        if (!isOneWeStored(cookie)) keepAside(cookie);
        sameNamed.push_back(cookie);
    }
    deleteCookies(sameNamed, &PageLoadCookies::storeNext);
}

void PageLoadCookies::storeNext() {
    if (!target_) return;
    if (superseded_) {
        restore();
        return;
    }
    if (nextCookie_ == cookies_.size()) {
        verifyOrder();
        return;
    }
    const HttpCookie& cookie = cookies_[nextCookie_++];
    SoupCookie* soupCookie =
        soup_cookie_new(cookie.name.c_str(), cookie.value.c_str(), cookie.domain.c_str(), cookie.path.c_str(), -1);
    storedAny_ = true;
    addCookie(soupCookie, "a cookie of the page load could not be stored", &PageLoadCookies::storeNext);
    soup_cookie_free(soupCookie);
}

void PageLoadCookies::verifyOrder() { readStoredCookies(&PageLoadCookies::loadIfInOrder); }

void PageLoadCookies::loadIfInOrder(GList* stored, bool unread) {
    if (superseded_) {
        restore();
        return;
    }
    if (!unread && !sentInOrder(stored) && rounds_ < kMaxRounds) {
        // A write of the page's came in between: the same cookies once more.
        ++rounds_;
        nextCookie_ = 0;
        removeSameNamedCookies();
        return;
    }
    phase_ = Phase::Loaded;
    go_();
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

// ---- the store as it was -----------------------------------------------------------------------

void PageLoadCookies::restore() {
    phase_ = Phase::Restoring;
    // The page's scripts handed over before now write first: what they write is newer.
    afterScripts(&PageLoadCookies::readForRestore);
}

void PageLoadCookies::readForRestore() { readStoredCookies(&PageLoadCookies::removeOursFrom); }

void PageLoadCookies::removeOursFrom(GList* stored, bool /*unread*/) {
    std::vector<SoupCookie*> ours;
    std::vector<SoupCookie*> newer;  // of the same names, written since ours came
    for (GList* item = stored; item; item = item->next) {
        auto* cookie = static_cast<SoupCookie*>(item->data);
        if (isOneWeStored(cookie)) ours.push_back(cookie);
        else if (isOurs(soup_cookie_get_name(cookie))) newer.push_back(cookie);
    }
    const auto anyInSlotOf = [](const std::vector<SoupCookie*>& cookies, SoupCookie* kept) {
        return std::any_of(cookies.begin(), cookies.end(), [&](SoupCookie* cookie) { return sameSlot(cookie, kept); });
    };
    // Only where nobody wrote since: where ours still stands (the page may also have expired it),
    // or, in a slot of none of ours, where nothing stands.
    std::erase_if(keptAside_, [&](SoupCookie* kept) {
        const bool back = isOurSlot(kept) ? anyInSlotOf(ours, kept) : !anyInSlotOf(newer, kept);
        if (!back) soup_cookie_free(kept);
        return !back;
    });
    deleteCookies(ours, &PageLoadCookies::putBackNext);
}

void PageLoadCookies::putBackNext() {
    if (!target_) return;
    if (nextPutBack_ == keptAside_.size()) {
        finish();
        return;
    }
    addCookie(keptAside_[nextPutBack_++], "a cookie of the page could not be put back", &PageLoadCookies::putBackNext);
}

void PageLoadCookies::finish() {
    if (!target_) return;
    phase_ = Phase::Done;
    Self self = shared_from_this();  // the newer load replaces this sequence in its view
    std::vector<std::function<void()>> afterRestore = std::move(afterRestore_);
    afterRestore_.clear();
    for (auto& then : afterRestore) then();
    if (!target_) return;  // the view went meanwhile
    if (std::function<void()> next = std::exchange(next_, nullptr)) next();
}

}  // namespace platform::gtk
