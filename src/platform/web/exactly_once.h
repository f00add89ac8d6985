#pragma once
// Completions that must be called exactly once: the web view's policy questions and page dialogs.
// The engine hears exactly one answer however the delegate treats the completion it was handed:
// a second call is ignored, and a completion let go of without a call gives the fallback answer,
// so the page never waits forever. Either is a broken contract of the delegate: logged, and noted
// where tests read it.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class CompletionViolations {
public:
    void calledTwice(const std::string& what);  // notes "called twice: <what>"
    void neverCalled(const std::string& what);  // notes "never called: <what>"
    const std::vector<std::string>& all() const { return violations_; }

private:
    std::vector<std::string> violations_;
};

// `answer` runs with the first call's arguments; `fallback` runs instead when the last copy of the
// completion goes without a call. `what` names the completion in the notes.
template <class... Args>
std::function<void(Args...)> exactlyOnce(std::shared_ptr<CompletionViolations> violations, std::string what,
                                         std::type_identity_t<std::function<void(Args...)>> answer,
                                         std::function<void()> fallback) {
    struct Pending {
        std::shared_ptr<CompletionViolations> violations;
        std::string what;
        std::function<void(Args...)> answer;
        std::function<void()> fallback;
        bool called = false;
        ~Pending() {
            if (called) return;
            violations->neverCalled(what);
            fallback();
        }
    };
    auto pending = std::make_shared<Pending>();  // filled in place: a temporary would answer as it went
    pending->violations = std::move(violations);
    pending->what = std::move(what);
    pending->answer = std::move(answer);
    pending->fallback = std::move(fallback);
    return [pending](Args... args) {
        if (pending->called) {
            pending->violations->calledTwice(pending->what);
            return;
        }
        pending->called = true;
        // Let go of what the answers hold as soon as one has been given.
        auto answer = std::move(pending->answer);
        pending->answer = nullptr;
        pending->fallback = nullptr;
        answer(std::forward<Args>(args)...);
    };
}

}  // namespace platform
