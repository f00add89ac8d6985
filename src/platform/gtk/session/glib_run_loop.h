#pragma once
// The main run loop on GLib's default main context: the context GTK and WebKit dispatch on, so
// posted tasks, timers and web view callbacks all run on the one main thread.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/runtime/run_loop.h"

namespace platform::gtk {

class GlibRunLoop : public RunLoop {
public:
    GlibRunLoop();  // call on the main thread
    ~GlibRunLoop() override;
    GlibRunLoop(const GlibRunLoop&) = delete;
    GlibRunLoop& operator=(const GlibRunLoop&) = delete;

    void post(Task task) override;
    TimerId addTimer(double seconds, bool repeats, Task task) override;
    void cancelTimer(TimerId id) override;
    double now() const override;
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds) override;
    bool isMainThread() const override;

private:
    // Shared with the idle source, so that a source already queued finds the queue gone.
    struct PostQueue {
        std::mutex mutex;
        std::deque<Task> tasks;
        unsigned sourceId = 0;  // pending idle source; 0 when none
        bool closed = false;
    };
    struct Timer;

    static int drain(void* queue);
    static int fire(void* timer);
    static void timerDestroyed(void* timer);

    std::shared_ptr<PostQueue> queue_ = std::make_shared<PostQueue>();
    std::map<TimerId, unsigned> timerSources_;  // main thread only
    TimerId nextTimer_ = 1;
    std::thread::id mainThread_;
};

}  // namespace platform::gtk
