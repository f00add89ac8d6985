/*
 * Records each broken completion contract as a note that tests read through all(), and logs it as
 * it happens.
 */
#include "platform/web/exactly_once.h"

#include "platform/runtime/log.h"

namespace platform {

void CompletionViolations::calledTwice(const std::string& what) {
    violations_.push_back("called twice: " + what);
    log("web view: a completion was called twice, the second answer is ignored: " + what);
}

void CompletionViolations::neverCalled(const std::string& what) {
    violations_.push_back("never called: " + what);
    log("web view: a completion was dropped unanswered, the page gets the default answer: " + what);
}

}  // namespace platform
