/*
 * Checks the fixed values from AppSettings::Get() in four ways. Each field must match a
 * whole-value pattern. The derived addresses must follow from the API host. The page, API and
 * probe hosts must end in the cookie domain. The two RSA key strings must decode to matching
 * halves of one pair. Form ties a field's name to its value so that a failure names only the
 * field. hostOf and base64Decode turn strings into what the host and key checks compare. The
 * OpenSSL deleters free keys and contexts on every early return of an ASSERT.
 */
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "core/app_settings.h"

namespace {

// value refers to the field inside the settings object rather than holding its own string.
struct Form {
    const char* field;
    const std::string& value;
    // Some patterns are plain literals, which pins those fields to one exact value.
    const char* pattern;  // the whole value must match
};

TEST(AppSettings, EveryFieldHasItsForm) {
    const AppSettings& s = AppSettings::Get();
    const std::vector<Form> forms = {
        {"ApiHost", s.ApiHost, "[a-z0-9.-]+(:[0-9]+)?"},
        {"SharedClientBaseUrl", s.SharedClientBaseUrl, "http://[a-z0-9.-]+(:[0-9]+)?/Mobileapp/"},
        {"GamePageUrl", s.GamePageUrl, R"(http://[a-z0-9.-]+(:[0-9]+)?/server/tarnu-1\.html)"},
        {"CookieDomain", s.CookieDomain, R"(\.[a-z0-9-]+(\.[a-z0-9-]+)*)"},
        {"ProbePageUrl", s.ProbePageUrl, R"(https://[a-z0-9.-]+(:[0-9]+)?/mobcent/app/web/index\.php)"},
        {"ReachabilityHost", s.ReachabilityHost, "[a-z0-9.-]+"},
        {"AppId", s.AppId, "1"},
        {"GameId", s.GameId, "117"},
        {"Aid", s.Aid, "[0-9]{6}"},
        {"WeChatAppId", s.WeChatAppId, "wx[0-9a-f]{16}"},
        {"WeChatDescription", s.WeChatDescription, "VornTarnu"},
        {"WeChatAppSecret", s.WeChatAppSecret, "[0-9a-f]{32}"},
        {"WeChatTokenEndpoint", s.WeChatTokenEndpoint,
         R"(https://[a-z0-9.-]+(:[0-9]+)?/sns/oauth2/access_token\?appid=%@&secret=%@&code=%@&grant_type=authorization_code)"},
        {"QqAppId", s.QqAppId, "[0-9]{10}"},
        {"WeiboAppKey", s.WeiboAppKey, "[0-9]{9}"},
        {"WeiboRedirectUri", s.WeiboRedirectUri, R"(https://[a-z0-9.-]+(:[0-9]+)?/oauth2/default\.html)"},
        {"AnalyticsKey", s.AnalyticsKey, "[0-9a-f]{24}"},
        {"SigningKey", s.SigningKey, "[0-9a-f]{32}"},
        {"RsaPrivateKey", s.RsaPrivateKey, "[A-Za-z0-9+/]{846}[A-Za-z0-9+/=]{2}"},
        {"RsaPublicKey", s.RsaPublicKey, "[A-Za-z0-9+/]{214}[A-Za-z0-9+/=]{2}"},
        {"ReceiptVerifyUrl", s.ReceiptVerifyUrl, R"(https://[a-z0-9.-]+(:[0-9]+)?/verifyReceipt)"},
        {"PayClientTag", s.PayClientTag, "vorntest"},
        {"CrashReportAddress", s.CrashReportAddress, R"([A-Za-z0-9._+-]+@[a-z0-9.-]+)"},
        {"DefaultToken", s.DefaultToken, "[0-9a-f]{25}"},
        {"DefaultSecret", s.DefaultSecret, "[0-9a-f]{27}"},
    };
    for (const Form& form : forms)
        // Only the field is named: some values are secrets.
        EXPECT_TRUE(std::regex_match(form.value, std::regex(form.pattern))) << form.field << " is not of its form";
}

TEST(AppSettings, DerivedAddressesFollowTheApiHost) {
    const AppSettings& s = AppSettings::Get();
    // ApiRoot is https plus the API host, port included, with a closing slash; ApiBase and the
    // icon address build on it.
    EXPECT_EQ(s.ApiRoot, "https://" + s.ApiHost + "/");
    EXPECT_EQ(s.ApiBase, s.ApiRoot + "Mobileapp/");
    EXPECT_EQ(s.QqShareDefaultIcon, s.ApiRoot + "app/Icon_57.png");
}

std::string hostOf(const std::string& address) {
    // Drops everything up to "://" when it is present; a bare host such as ApiHost is taken from
    // position 0.
    std::string rest = address.substr(address.find("://") == std::string::npos ? 0 : address.find("://") + 3);
    return rest.substr(0, rest.find_first_of(":/"));
}

TEST(AppSettings, PageApiAndProbeHostsLieUnderTheCookieDomain) {
    const AppSettings& s = AppSettings::Get();
    for (const std::string& host : {hostOf(s.ApiHost), hostOf(s.GamePageUrl), hostOf(s.ProbePageUrl)}) {
        // Requires the host to be longer than the domain, so the substr below is in range and the
        // host cannot be the bare domain itself.
        ASSERT_GT(host.size(), s.CookieDomain.size()) << host;
        // The domain starts with '.', so a suffix match means the host lies in a subdomain: a
        // domain ".d.e" of length 4 and the host "x.d.e" give substr(1) == ".d.e".
        EXPECT_EQ(host.substr(host.size() - s.CookieDomain.size()), s.CookieDomain) << host;
    }
}

// ---- The RSA pair --------------------------------------------------------------------------------

struct PkeyFree {
    // This and the two deleters below let unique_ptr free the OpenSSL objects on every path,
    // including the early returns of a failing ASSERT.
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct PkeyContextFree {
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
struct Pkcs8Free {
    void operator()(PKCS8_PRIV_KEY_INFO* info) const { PKCS8_PRIV_KEY_INFO_free(info); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyContext = std::unique_ptr<EVP_PKEY_CTX, PkeyContextFree>;

std::vector<unsigned char> base64Decode(const std::string& text) {
    // Sized to the text, which is more than enough: each 4 base64 characters decode to 3 bytes.
    std::vector<unsigned char> bytes(text.size());
    int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    // A negative result means the text is not valid base64; the caller's ASSERT on an empty vector
    // catches it.
    if (length < 0) return {};
    // EVP_DecodeBlock counts the "=" padding as zero bytes.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++padding;
    // For example, 8 characters ending in "==" decode to a length of 6, and 6 - 2 padding bytes
    // gives 4 real bytes.
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

TEST(AppSettings, RsaKeysAreAPkcs8PrivateAndSpkiPublicHalfOfOne1024BitPair) {
    const AppSettings& s = AppSettings::Get();
    std::vector<unsigned char> privateDer = base64Decode(s.RsaPrivateKey);
    std::vector<unsigned char> publicDer = base64Decode(s.RsaPublicKey);
    ASSERT_FALSE(privateDer.empty());
    ASSERT_FALSE(publicDer.empty());

    const unsigned char* cursor = privateDer.data();
    // d2i moves cursor past the bytes it parsed, which the check two lines down relies on.
    std::unique_ptr<PKCS8_PRIV_KEY_INFO, Pkcs8Free> info(
        d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, static_cast<long>(privateDer.size())));
    ASSERT_NE(info, nullptr) << "the private key is not PKCS#8";
    // The cursor must reach the end of the buffer, so no bytes may follow the key.
    EXPECT_EQ(cursor, privateDer.data() + privateDer.size()) << "bytes after the private key";
    Pkey privateKey(EVP_PKCS82PKEY(info.get()));
    ASSERT_NE(privateKey, nullptr);

    cursor = publicDer.data();
    Pkey publicKey(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(publicDer.size())));
    ASSERT_NE(publicKey, nullptr) << "the public key is not a SubjectPublicKeyInfo";
    EXPECT_EQ(cursor, publicDer.data() + publicDer.size()) << "bytes after the public key";

    for (EVP_PKEY* key : {privateKey.get(), publicKey.get()}) {
        EXPECT_EQ(EVP_PKEY_get_base_id(key), EVP_PKEY_RSA);
        // Both halves must be RSA keys with a 1024-bit modulus.
        EXPECT_EQ(EVP_PKEY_get_bits(key), 1024);
    }
    // EVP_PKEY_eq gives 1 only when the two keys have the same public parameters, which for RSA
    // means they are halves of one pair.
    EXPECT_EQ(EVP_PKEY_eq(privateKey.get(), publicKey.get()), 1) << "the two halves are of different pairs";

    // What the account server does with the public half, the client undoes with the private one.
    const std::string secret = "guest-password-9";
    PkeyContext encrypting(EVP_PKEY_CTX_new(publicKey.get(), nullptr));
    ASSERT_EQ(EVP_PKEY_encrypt_init(encrypting.get()), 1);
    ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(encrypting.get(), RSA_PKCS1_PADDING), 1);
    std::size_t cipherLength = 0;
    const auto* plain = reinterpret_cast<const unsigned char*>(secret.data());
    // The first call passes a null output buffer, so it only sets cipherLength to the size needed,
    // 128 bytes for a 1024-bit key.
    ASSERT_EQ(EVP_PKEY_encrypt(encrypting.get(), nullptr, &cipherLength, plain, secret.size()), 1);
    std::vector<unsigned char> cipher(cipherLength);
    ASSERT_EQ(EVP_PKEY_encrypt(encrypting.get(), cipher.data(), &cipherLength, plain, secret.size()), 1);

    PkeyContext decrypting(EVP_PKEY_CTX_new(privateKey.get(), nullptr));
    ASSERT_EQ(EVP_PKEY_decrypt_init(decrypting.get()), 1);
    ASSERT_EQ(EVP_PKEY_CTX_set_rsa_padding(decrypting.get(), RSA_PKCS1_PADDING), 1);
    // The plaintext is never longer than the modulus, so cipherLength bytes are room enough;
    // decryptedLength then shrinks to the real length, 16 bytes for this secret.
    std::vector<unsigned char> decrypted(cipherLength);
    std::size_t decryptedLength = decrypted.size();
    ASSERT_EQ(EVP_PKEY_decrypt(decrypting.get(), decrypted.data(), &decryptedLength, cipher.data(), cipherLength), 1);
    // The round trip must give back the exact secret, so both halves must use the same PKCS#1 v1.5
    // padding.
    EXPECT_EQ(std::string(decrypted.begin(), decrypted.begin() + static_cast<long>(decryptedLength)), secret);
}

}  // namespace
