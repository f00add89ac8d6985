/*
 * A version numerically before "7.0", such as "6.1.3", gets no strip; every other version gets 20.
 */
#include "shell/system_version.h"

#include "core/numeric_compare.h"

namespace shell {

double headerStripHeight(std::string_view systemVersion) {
    return core::compareNumerically(systemVersion, "7.0") < 0 ? 0.0 : 20.0;
}

}  // namespace shell
