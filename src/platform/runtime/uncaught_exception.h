#pragma once
// The process's handler of exceptions that nothing catches, as the phone's platform offers one.
// A C++ exception that reaches the top of a thread ends in std::terminate; there, on the thread
// that threw it, the handler sees it just before the process stops. Like the phone's, the handler
// belongs to the process, not to a launch.
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Exception {
    std::optional<std::string> name;            // the thrown type, demangled ("std::runtime_error")
    std::optional<std::string> reason;          // what() of a std::exception; none for other types
    std::vector<std::string> callStackSymbols;  // one frame per entry, innermost first

    // Name and reason of a caught exception; no call stack. An empty pointer gives an empty record.
    static Exception from(const std::exception_ptr& exception);
};

using UncaughtExceptionHandler = void (*)(const Exception&);

// Installs `handler` (nullptr: none) for the rest of the process. Once a handler is installed the
// process's terminate handler runs it for an exception in flight (with the call stack of the
// terminate), then hands over to the terminate handler that was there before, which ends the process.
void setUncaughtExceptionHandler(UncaughtExceptionHandler handler);
// The handler installed now; nullptr when none is.
UncaughtExceptionHandler uncaughtExceptionHandler();

// The calling thread's stack, one symbolised frame per entry, leaving out this function's own frame
// and the `skip` frames above it.
std::vector<std::string> callStackSymbols(int skip = 0);

}  // namespace platform
