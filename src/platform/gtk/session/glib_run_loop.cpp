#include "platform/gtk/session/glib_run_loop.h"

#include <cmath>
#include <utility>

#include <glib.h>

namespace platform::gtk {

struct GlibRunLoop::Timer {
    GlibRunLoop* loop;
    TimerId id;
    bool repeats;
    Task task;
};

GlibRunLoop::GlibRunLoop() : mainThread_(std::this_thread::get_id()) {}

GlibRunLoop::~GlibRunLoop() {
    {
        std::lock_guard lock(queue_->mutex);
        queue_->closed = true;
        queue_->tasks.clear();
        if (queue_->sourceId != 0) g_source_remove(queue_->sourceId);
        queue_->sourceId = 0;
    }
    auto timers = std::move(timerSources_);
    for (auto& [id, source] : timers) g_source_remove(source);
}

void GlibRunLoop::post(Task task) {
    std::lock_guard lock(queue_->mutex);
    if (queue_->closed) return;
    queue_->tasks.push_back(std::move(task));
    if (queue_->sourceId != 0) return;
    // g_idle_add_full attaches to the default context and wakes it: safe from any thread, and the
    // task never runs inside this call.
    queue_->sourceId = g_idle_add_full(G_PRIORITY_DEFAULT, &GlibRunLoop::drain, new std::shared_ptr<PostQueue>(queue_),
                                       [](gpointer data) { delete static_cast<std::shared_ptr<PostQueue>*>(data); });
}

int GlibRunLoop::drain(void* data) {
    std::shared_ptr<PostQueue> queue = *static_cast<std::shared_ptr<PostQueue>*>(data);
    std::deque<Task> batch;
    {
        std::lock_guard lock(queue->mutex);
        batch.swap(queue->tasks);
        queue->sourceId = 0;  // tasks posted from here on get a new source and run after this batch
    }
    for (auto& task : batch) {
        {
            std::lock_guard lock(queue->mutex);
            if (queue->closed) break;  // a task dropped the loop: the rest are dropped with it
        }
        task();
    }
    return G_SOURCE_REMOVE;
}

TimerId GlibRunLoop::addTimer(double seconds, bool repeats, Task task) {
    TimerId id = nextTimer_++;
    auto milliseconds = static_cast<guint>(std::lround(std::max(0.0, seconds) * 1000.0));
    auto* timer = new Timer{this, id, repeats, std::move(task)};
    timerSources_[id] =
        g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, &GlibRunLoop::fire, timer, &GlibRunLoop::timerDestroyed);
    return id;
}

void GlibRunLoop::cancelTimer(TimerId id) {
    auto it = timerSources_.find(id);
    if (it == timerSources_.end()) return;
    unsigned source = it->second;
    timerSources_.erase(it);
    g_source_remove(source);
}

int GlibRunLoop::fire(void* data) {
    auto* timer = static_cast<Timer*>(data);
    if (!timer->repeats) {
        // Forget the timer before its task runs: the task may drop the loop.
        timer->loop->timerSources_.erase(timer->id);
        Task task = std::move(timer->task);
        task();
        return G_SOURCE_REMOVE;
    }
    // GLib keeps `timer` alive through this dispatch even when the task cancels it.
    Task task = timer->task;
    task();
    return G_SOURCE_CONTINUE;
}

void GlibRunLoop::timerDestroyed(void* data) { delete static_cast<Timer*>(data); }

double GlibRunLoop::now() const { return static_cast<double>(g_get_monotonic_time()) / 1e6; }

bool GlibRunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    if (done()) return true;
    bool timedOut = false;
    auto milliseconds = static_cast<guint>(std::lround(std::max(0.0, timeoutSeconds) * 1000.0));
    guint deadline = g_timeout_add_full(
        G_PRIORITY_HIGH, milliseconds,
        [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut, nullptr);
    GMainContext* context = g_main_context_default();
    while (!done() && !timedOut) g_main_context_iteration(context, TRUE);
    if (!timedOut) g_source_remove(deadline);
    return done();
}

bool GlibRunLoop::isMainThread() const { return std::this_thread::get_id() == mainThread_; }

}  // namespace platform::gtk
