#pragma once
// The account server's guest login as the stand-in plays it: without credentials it makes a guest
// account with a random name and password and sends the password enciphered with the profile's
// public key (PKCS#1 v1.5, Base64) in "data"; with a name and a password hash it logs that guest in.
// Thread-safe.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "maker/account_server.h"

namespace maker {

class GuestServer {
public:
    // `publicKeyBase64`: the profile's RsaPublicKey (SubjectPublicKeyInfo DER as Base64).
    GuestServer(std::shared_ptr<AccountServer> accounts, const std::string& publicKeyBase64);
    ~GuestServer();
    GuestServer(const GuestServer&) = delete;
    GuestServer& operator=(const GuestServer&) = delete;

    // "Mobileapp/fastLogin": appid, time, sign (over appid and time), then username and pwd.
    Reply fastLogin(const RecordedRequest& request);

    struct Guest {
        std::string name;
        std::string password;  // in the clear, for the tests to compare with
    };
    // The guests made so far, in order.
    std::vector<Guest> guests() const;

private:
    Reply newGuest();

    std::shared_ptr<AccountServer> accounts_;
    struct Cipher;
    std::unique_ptr<Cipher> cipher_;
    mutable std::mutex mutex_;
    std::vector<Guest> guests_;
};

}  // namespace maker
