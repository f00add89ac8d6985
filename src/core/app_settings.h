#pragma once
// The values fixed when the client is built. Generated per profile (test, demo, production); each
// program links exactly one. Read-only at run time. Never log the secret fields.
#include <string>

struct AppSettings {
    std::string Profile;
    std::string ApiHost;
    std::string ApiRoot;  // "https://" + ApiHost + "/"
    std::string ApiBase;  // ApiRoot + "Mobileapp/"
    std::string SharedClientBaseUrl;
    std::string GamePageUrl;
    std::string CookieDomain;
    std::string ProbePageUrl;
    std::string ReachabilityHost;
    std::string AppId;
    std::string GameId;
    std::string Aid;
    std::string WeChatAppId;
    std::string WeChatDescription;
    std::string WeChatAppSecret;      // secret
    std::string WeChatTokenEndpoint;  // format with three "%@": app id, app secret, code
    std::string QqAppId;
    std::string WeiboAppKey;  // secret
    std::string WeiboRedirectUri;
    std::string AnalyticsKey;   // secret
    std::string SigningKey;     // secret
    std::string RsaPrivateKey;  // secret: PKCS#8 DER, Base64 on one line
    std::string RsaPublicKey;   // SubjectPublicKeyInfo DER, Base64 on one line
    std::string QqShareDefaultIcon;
    std::string ReceiptVerifyUrl;
    std::string PayClientTag;
    std::string CrashReportAddress;
    std::string DefaultToken;   // secret
    std::string DefaultSecret;  // secret
    std::string TrustedCaFile;  // CA file the HTTP transport trusts; empty: the system's store

    static const AppSettings& Get();
};
