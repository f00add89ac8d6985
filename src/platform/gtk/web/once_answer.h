#pragma once
// The engine must hear exactly one answer to each policy question and page dialog, however the
// delegate treats the completion it was handed: a second call is ignored, and a completion dropped
// without a call answers with the fallback, so the page never waits forever.
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/runtime/log.h"

namespace platform::gtk {

template <class... Args>
std::function<void(Args...)> answerOnce(std::type_identity_t<std::function<void(Args...)>> answer,
                                        std::tuple<Args...> fallback) {
    struct State {
        std::function<void(Args...)> answer;
        std::tuple<Args...> fallback;
        ~State() {
            if (!answer) return;
            log("web view: a completion was dropped unanswered; the page gets the default answer");
            std::apply(answer, std::move(fallback));
        }
    };
    auto state = std::make_shared<State>();
    state->answer = std::move(answer);
    state->fallback = std::move(fallback);
    return [state](Args... args) {
        if (!state->answer) return;
        auto answer = std::move(state->answer);
        state->answer = nullptr;
        answer(std::forward<Args>(args)...);
    };
}

}  // namespace platform::gtk
