#pragma once
// Completions that must be called exactly once (the web view's decision and dialog handlers). A
// second call is ignored and noted; a completion dropped without any call is noted when its last
// copy goes. Tests read the notes to catch a delegate that breaks the contract.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::headless {

class CompletionJournal {
public:
    void note(std::string violation) { violations_.push_back(std::move(violation)); }
    const std::vector<std::string>& violations() const { return violations_; }

private:
    std::vector<std::string> violations_;
};

template <class... Args>
std::function<void(Args...)> exactlyOnce(std::shared_ptr<CompletionJournal> journal, std::string what,
                                         std::type_identity_t<std::function<void(Args...)>> body) {
    struct Guard {
        std::shared_ptr<CompletionJournal> journal;
        std::string what;
        bool called = false;
        ~Guard() {
            if (!called) journal->note("never called: " + what);
        }
    };
    auto guard = std::make_shared<Guard>();
    guard->journal = std::move(journal);
    guard->what = std::move(what);
    return [guard, body = std::move(body)](Args... args) {
        if (guard->called) {
            guard->journal->note("called twice: " + guard->what);
            return;
        }
        guard->called = true;
        body(std::forward<Args>(args)...);
    };
}

}  // namespace platform::headless
