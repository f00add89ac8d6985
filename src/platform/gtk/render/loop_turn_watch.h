#pragma once
// Calls a function once the thread's main loop (its default context) has run something and has nothing more urgent to
// run, before it goes back to sleep. A loop with nothing to do stays asleep: the watch itself
// never wakes it. Whatever the loop runs (tasks, timers, replies, input, frames) is followed by
// one call, at the lowest priority, so a burst of work costs one call, not one per item.
#include <functional>

typedef struct _GSource GSource;

namespace platform::gtk {

class LoopTurnWatch {
public:
    explicit LoopTurnWatch(std::function<void()> afterTurn);
    ~LoopTurnWatch();
    LoopTurnWatch(const LoopTurnWatch&) = delete;
    LoopTurnWatch& operator=(const LoopTurnWatch&) = delete;

private:
    GSource* source_ = nullptr;
};

}  // namespace platform::gtk
