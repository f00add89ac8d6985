/*
 * Builds the getAuth call that answers ios_getCookie, with each part escaped so that neither value
 * can leave the quoted argument.
 */
#include "shell/get_auth_script.h"

#include "core/null_text.h"
#include "core/utils.h"
#include "shell/js_string.h"

namespace shell {

std::string getAuthScript(const std::optional<std::string>& auth, const std::optional<std::string>& uid) {
    return "getAuth('" + jsStringContent(Utils::urlEncodedString(auth)) + "|" + jsStringContent(core::textOrNull(uid)) +
           "')";
}

}  // namespace shell
