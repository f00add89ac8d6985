/*
 * Turns an exception that reaches std::terminate into an Exception record for a process-wide
 * handler. setUncaughtExceptionHandler hooks std::terminate once and swaps the stored function
 * atomically; the hook, on the terminating thread, builds the record, calls the handler, then
 * hands over to the earlier terminate handler.
 */
#include "platform/runtime/uncaught_exception.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <cxxabi.h>
#include <execinfo.h>

namespace platform {

namespace {

// The process-wide state of a process-wide mechanism: std::set_terminate has no other home.
std::atomic<UncaughtExceptionHandler> installedHandler{nullptr};
std::terminate_handler previousTerminate = nullptr;
std::once_flag terminateHookInstalled;

std::string demangled(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         &std::free);
    // A failed demangling (status not 0) keeps the raw name.
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

// The type of the exception being handled in the innermost catch block.
std::optional<std::string> caughtTypeName() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? std::optional<std::string>(demangled(type->name())) : std::nullopt;
}

[[noreturn]] void onTerminate() {
    const UncaughtExceptionHandler handler = installedHandler.load();
    // current_exception is empty when terminate was called without an exception in flight; then no
    // handler runs.
    if (std::exception_ptr inFlight = std::current_exception(); handler && inFlight) {
        try {
            Exception exception = Exception::from(inFlight);
            // Skip 1 also leaves out onTerminate's own frame.
            exception.callStackSymbols = callStackSymbols(1);
            handler(exception);
        } catch (...) {
            // The handler's own failure must not stop the process from ending the ordinary way.
        }
    }
    if (previousTerminate) previousTerminate();
    // Reached when there was no earlier handler or it returned; the process ends either way.
    std::abort();
}

}  // namespace

Exception Exception::from(const std::exception_ptr& exception) {
    Exception record;
    if (!exception) return record;
    try {
        // Rethrowing is the way to reach what() and the current exception type from inside a catch
        // block.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        record.name = caughtTypeName();
        record.reason = e.what();
    } catch (...) {
        record.name = caughtTypeName();
    }
    return record;
}

void setUncaughtExceptionHandler(UncaughtExceptionHandler handler) {
    // Only the first call hooks: a second set_terminate would record onTerminate itself as the
    // earlier handler, and the hook would call itself.
    std::call_once(terminateHookInstalled, [] { previousTerminate = std::set_terminate(onTerminate); });
    installedHandler.store(handler);
}

UncaughtExceptionHandler uncaughtExceptionHandler() { return installedHandler.load(); }

std::vector<std::string> callStackSymbols(int skip) {
    void* frames[128];
    const int count = backtrace(frames, 128);
    std::vector<std::string> symbols;
    std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, count), &std::free);
    if (!names) return symbols;
    // Index 0 is this function's frame; a negative skip counts as 0, and at most 128 frames are
    // read.
    for (int i = 1 + (skip > 0 ? skip : 0); i < count; ++i) symbols.emplace_back(names.get()[i]);
    return symbols;
}

}  // namespace platform
