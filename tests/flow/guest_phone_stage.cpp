/*
 * Gives the guest and phone tests access to the launch context's keychain and photo album. Also
 * builds the enciphered block the server would send for a password. The keychain methods and
 * savedPictures call straight through context(). encipheredWithProfileKey is static and reads only
 * AppSettings, so it needs no stage.
 */
#include "flow/guest_phone_stage.h"

#include <stdexcept>

#include "core/app_settings.h"
#include "core/hb_rsa_handler.h"
#include "platform/launch/launch_context.h"

namespace flowtest {

std::optional<std::string> GuestPhoneStage::keychain(const std::string& key) { return context().keychain().get(key); }

void GuestPhoneStage::setKeychain(const std::string& key, const std::string& value) {
    context().keychain().set(key, value);
}

std::string GuestPhoneStage::encipheredWithProfileKey(const std::string& password) {
    HBRSAHandler handler;
    // A configured public key that does not import is a logic_error, so a test that builds an
    // expected block fails loudly instead of comparing against nothing.
    if (!handler.importKeyWithType(HBRSAHandler::Public, AppSettings::Get().RsaPublicKey))
        throw std::logic_error("the profile's public key does not import");
    return handler.encryptWithPublicKey(password).value();
}

std::vector<platform::Picture> GuestPhoneStage::savedPictures() { return context().photoAlbum().savedPictures(); }

}  // namespace flowtest
