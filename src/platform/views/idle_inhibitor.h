#pragma once
// What keeps the session's idle (the screen dimming, then locking) away while the application is
// active with its idle timer off. The application object decides when (Application::idleInhibited);
// a backend's inhibitor tells the desktop session. Without one the application only records.
namespace platform {

class IdleInhibitor {
public:
    virtual ~IdleInhibitor() = default;  // an inhibition still held goes with it
    // On the main thread, each time the wish changes: true to hold the session's idle off, false
    // to let it go.
    virtual void setInhibited(bool inhibited) = 0;
};

}  // namespace platform
