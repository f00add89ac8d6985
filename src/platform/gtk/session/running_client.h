#pragma once
// A later start on the storage of a running client hands over to it instead of running a second
// client over the same stores: the running client brings its window forward. The running client
// listens on a local socket named after its storage lock (StorageLock::key(), the lock file's
// device and inode) in the abstract namespace, which goes with the process; the later start sends
// the desktop's activation token of its own start, so that the window may take the focus.
#include <functional>
#include <memory>
#include <string>

#include "platform/storage/storage_lock.h"

typedef struct _GSocketService GSocketService;

namespace platform::gtk {

class RunningClientListener {
public:
    using BringForward = std::function<void(const std::string& activationToken)>;

    // Listens for later starts on the storage whose lock has `storageKey`; `bringForward` runs on
    // the main loop for each, with its activation token (empty when it had none). Requests of
    // other users are dropped. Without the socket one log line says so and later starts fail.
    RunningClientListener(const std::string& storageKey, BringForward bringForward);
    ~RunningClientListener();
    RunningClientListener(const RunningClientListener&) = delete;
    RunningClientListener& operator=(const RunningClientListener&) = delete;

private:
    static int onIncoming(GSocketService* service, void* connection, void* source, void* self);

    GSocketService* service_ = nullptr;
    // Shared with the requests still being read, which drop theirs once the listener has gone.
    std::shared_ptr<BringForward> bringForward_;
};

// The desktop's activation token of this start (Wayland's XDG_ACTIVATION_TOKEN, X11's
// DESKTOP_STARTUP_ID), or empty. Read it before initializeDesktop(): GTK takes both out of the
// environment as it starts.
std::string activationTokenOfThisStart();

// From a later start refused the storage by `inUse`: asks the client running on it to bring its
// window forward. A client still starting is waited for while it holds the storage, up to a minute.
// False, with `error`, when no running client of this user took the request: the holder ended, did
// not listen in time, or a process of another user listens in its place.
bool bringRunningClientForward(const StorageInUse& inUse, const std::string& activationToken, std::string* error);

}  // namespace platform::gtk
