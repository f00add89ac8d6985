#pragma once
// Scripts handed to the page and not finished yet, by the serial each got when it was handed over.
#include <cstdint>
#include <set>

namespace platform::gtk {

class ScriptsInFlight {
public:
    std::uint64_t started() {
        inFlight_.insert(++last_);
        return last_;
    }
    void finished(std::uint64_t serial) { inFlight_.erase(serial); }
    std::uint64_t lastStarted() const { return last_; }
    bool anyUpTo(std::uint64_t serial) const { return !inFlight_.empty() && *inFlight_.begin() <= serial; }

private:
    std::set<std::uint64_t> inFlight_;
    std::uint64_t last_ = 0;
};

}  // namespace platform::gtk
