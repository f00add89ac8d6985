/*
 * Plays the guest login. A signed request with neither username nor pwd gets a fresh guest
 * account, added to the shared AccountServer. Its clear password is kept in guests_ and returned
 * RSA-enciphered in the reply. A request with both logs that account in by hash match. Cipher
 * holds the public key, parsed once in the constructor.
 */
#include "maker/guest_server.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace maker {

namespace {

const std::string kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Each character is drawn uniformly from alphabet by a per-thread generator, so handler threads
// share no state; alphabet must not be empty.
std::string randomText(std::size_t length, std::string_view alphabet) {
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[pick(generator)];
    return text;
}

std::string base64(const unsigned char* bytes, std::size_t size) {
    // Four characters per three bytes, plus the NUL EVP_EncodeBlock writes; 256 bytes need 4*86+1
    // = 345.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(size));
    out.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return out;
}

std::string unbase64(const std::string& text) {
    std::string out(3 * (text.size() / 4) + 3, '\0');
    const int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // A decode error yields an empty string, which d2i_PUBKEY then rejects.
    if (written < 0) return {};
    out.resize(static_cast<std::size_t>(written));
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) out.pop_back();
    return out;
}

}  // namespace

struct GuestServer::Cipher {
    EVP_PKEY* key = nullptr;
    ~Cipher() { EVP_PKEY_free(key); }

    std::string encipher(const std::string& plain) const {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), EVP_PKEY_CTX_free);
        // Sized to the key's modulus, the length of a PKCS#1 v1.5 ciphertext; length becomes the
        // bytes written.
        std::vector<unsigned char> out(static_cast<std::size_t>(EVP_PKEY_get_size(key)));
        std::size_t length = out.size();
        // Any failing step throws, including a plaintext longer than the modulus size less 11
        // bytes.
        if (!context || EVP_PKEY_encrypt_init(context.get()) != 1 ||
            EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
            EVP_PKEY_encrypt(context.get(), out.data(), &length, reinterpret_cast<const unsigned char*>(plain.data()),
                             plain.size()) != 1)
            throw std::runtime_error("guest server: cannot encipher the password");
        return base64(out.data(), length);
    }
};

GuestServer::GuestServer(std::shared_ptr<AccountServer> accounts, const std::string& publicKeyBase64)
    : accounts_(std::move(accounts)), cipher_(std::make_unique<Cipher>()) {
    const std::string der = unbase64(publicKeyBase64);
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.data());
    // The key is owned by Cipher and freed in its destructor.
    cipher_->key = d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der.size()));
    if (!cipher_->key) throw std::runtime_error("guest server: the profile's public key does not read");
}

GuestServer::~GuestServer() = default;

std::vector<GuestServer::Guest> GuestServer::guests() const {
    std::lock_guard lock(mutex_);
    return guests_;
}

Reply GuestServer::fastLogin(const RecordedRequest& request) {
    if (!request.queryValue("time")) return refusal(kMissingFieldInfo);
    // The sign covers only appid and time, not the credentials.
    if (!accounts_->signatureValid(request, {"appid", "time"})) return refusal(kBadSignInfo);
    const std::optional<std::string> name = request.queryValue("username");
    const std::optional<std::string> hash = request.queryValue("pwd");
    // Neither credential makes a new guest; exactly one is refused.
    if (!name && !hash) return newGuest();
    if (!name || !hash) return refusal(kMissingFieldInfo);
    const std::optional<std::string> saved = accounts_->passwordHash(*name);
    if (!saved) return refusal(kUnknownUserInfo);
    if (*saved != *hash) return refusal(kWrongPasswordInfo);
    return accounts_->loggedIn(*name, false);
}

Reply GuestServer::newGuest() {
    std::string name;
    // Redraws the eight-digit name until no account has it.
    do name = "guest" + randomText(8, "0123456789");
    while (accounts_->passwordHash(name));
    const std::string password = randomText(10, kLetters);
    // The account keeps the MD5 of the clear password, so a later fastLogin must send that hash as
    // pwd.
    accounts_->addAccount(name, md5Hex(password));
    {
        std::lock_guard lock(mutex_);
        guests_.push_back({name, password});
    }
    Reply reply = accounts_->loggedIn(name, false);
    // loggedIn's body is JSON with a data object, which gets the guest's info text and enciphered
    // password.
    nlohmann::json body = nlohmann::json::parse(reply.body);
    body["info"] = "游客账号申请成功";
    body["data"]["fastloginpwd"] = cipher_->encipher(password);
    reply.body = body.dump();
    return reply;
}

}  // namespace maker
