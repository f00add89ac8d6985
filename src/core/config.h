#pragma once
// The one shared store of the player's login state and of the network flag: login cookies and the
// logged-in flag in the launch's user defaults, the MD5 that every signature and password hash goes
// through, and the flag that a reachability monitor and a probe request keep current.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class LaunchContext;
class Reachability;
}  // namespace platform

class Config {
public:
    // The launch's one instance, made on first use.
    static Config& Instance();
    // Gives out the instance only while none exists in the current launch (and then makes it);
    // every later attempt yields nullptr, so a second Config can never be made.
    static Config* allocWithZone();

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;
    ~Config();

    // ---- Used by the other subsystems ------------------------------------------------------------

    // Starts the reachability monitor of the watched public host and runs the first probe; the
    // network flag is settled when this returns. Called once at launch.
    void isExistenceNetwork();

    // 32 lowercase hexadecimal digits: the MD5 of the text's UTF-8 bytes up to, not including, the
    // first zero byte. An absent text gives nullopt, never the hash of something: a caller that hands
    // over the result of a failed decryption must not store or send a hash of it.
    static std::string md5(const std::string& text);
    static std::optional<std::string> md5(const std::optional<std::string>& text);
    template <std::size_t N>
    static std::string md5(const char (&literal)[N]) {
        return md5(std::string(literal));
    }

    // Stores each pair of a JSON object as a top-level user-defaults entry, then synchronises.
    // Anything but an object is ignored.
    void saveUserInfo(const nlohmann::json& userInfo);
    // The user-defaults value under the key; nullopt when absent.
    std::optional<nlohmann::json> getUserInfoByKey(const std::string& key) const;

    // Stores the logged-in flag "cookie" as "1" or "0"; with false also runs clearCookie().
    void saveCookie(bool loggedIn);
    // True exactly when "cookie" holds the text "1".
    bool isCookie() const;

    // ---- Network probe -------------------------------------------------------------------------

    // The monitor's change report: probes again. The monitor's own status is not looked at.
    void reachabilityChanged(platform::Reachability& sender);
    // The probe: a synchronous GET of the probe page, at most 10 s. Any answer, whatever its HTTP
    // status, sets the network flag; no answer (refused, timeout, TLS failure) clears it.
    void updateInterfaceWithReachability(platform::Reachability* reachability);

    // Deletes each cookie listed under "logincookie" from the shared cookie storage, then removes
    // that entry.
    void clearCookie();

    // ---- Persistence and caches no other part of the client calls -------------------------------

    // Logs the bundle version and its floating-point value.
    void checkVersion() const;
    // While logged in: the stored "token" / "secret" (nullopt when absent); otherwise the built-in
    // DefaultToken / DefaultSecret.
    std::optional<std::string> getToken() const;
    std::optional<std::string> getSecret() const;
    std::optional<nlohmann::json> getUserInfo() const;
    std::optional<nlohmann::json> getUserName() const;
    std::optional<nlohmann::json> getPwd() const;
    void saveUID(std::int32_t uid);
    std::int32_t getUID() const;  // 0 when absent or empty
    // While logged in: sets every cookie listed under "logincookie" into the shared cookie storage.
    void setLoginCookie();
    void saveIndicate(bool flag, const std::string& type);
    bool isIndicate(const std::string& key) const;
    void savePostPubNoticeMe(bool flag);
    bool isPostPubNoticeMe() const;
    void saveIsPostToMyZone(bool flag);
    bool getIsPostToMyZone() const;
    void savePubPostCatalog(std::int32_t catalog);
    std::int32_t getPubPostCatalog() const;
    // The stored "guid" when present and not empty; otherwise a new upper-case UUID, stored.
    std::string getIOSGuid();

    // In-memory caches of the launch. Saving nullopt removes the entry. A getter answers "" while its
    // cache was never made, and nullopt for an id without an entry.
    void saveMsgCache(std::optional<nlohmann::json> msg, std::int32_t uid);
    std::optional<nlohmann::json> getMsgCache(std::int32_t uid) const;
    void saveCommentCache(std::optional<nlohmann::json> comment, std::int32_t commentID);
    std::optional<nlohmann::json> getCommentCache(std::int32_t commentID) const;
    void saveReplyCache(std::optional<nlohmann::json> reply, std::int32_t commentID, std::int32_t replyID);
    std::optional<nlohmann::json> getReplyCache(std::int32_t commentID, std::int32_t replyID) const;

    // ---- Properties ----------------------------------------------------------------------------

    bool isNeedReloadTweets() const { return isNeedReloadTweets_; }
    void setIsNeedReloadTweets(bool value) { isNeedReloadTweets_ = value; }
    bool isLogin() const { return isLogin_; }
    void setIsLogin(bool value) { isLogin_ = value; }
    bool isNetworkRunning() const { return isNetworkRunning_; }
    void setIsNetworkRunning(bool value) { isNetworkRunning_ = value; }
    std::int32_t questionIndex() const { return questionIndex_; }
    void setQuestionIndex(std::int32_t value) { questionIndex_ = value; }
    const std::optional<std::string>& viewNameBeforeLogin() const { return viewNameBeforeLogin_; }
    void setViewNameBeforeLogin(std::optional<std::string> value) { viewNameBeforeLogin_ = std::move(value); }
    const std::optional<std::string>& tweet() const { return tweet_; }
    void setTweet(std::optional<std::string> value) { tweet_ = std::move(value); }
    const std::optional<std::string>& questionTitle() const { return questionTitle_; }
    void setQuestionTitle(std::optional<std::string> value) { questionTitle_ = std::move(value); }
    const std::optional<std::string>& questionContent() const { return questionContent_; }
    void setQuestionContent(std::optional<std::string> value) { questionContent_ = std::move(value); }
    const std::optional<nlohmann::json>& msgs() const { return msgs_; }
    void setMsgs(std::optional<nlohmann::json> value) { msgs_ = std::move(value); }
    const std::optional<nlohmann::json>& comments() const { return comments_; }
    void setComments(std::optional<nlohmann::json> value) { comments_ = std::move(value); }
    const std::optional<nlohmann::json>& replies() const { return replies_; }
    void setReplies(std::optional<nlohmann::json> value) { replies_ = std::move(value); }
    std::int64_t currentNetworkStatus() const { return currentNetworkStatus_; }
    void setCurrentNetworkStatus(std::int64_t value) { currentNetworkStatus_ = value; }
    platform::Reachability* hostReachability() const { return hostReachability_.get(); }
    void setHostReachability(std::unique_ptr<platform::Reachability> value);
    platform::Reachability* internetReachability() const { return internetReachability_.get(); }
    void setInternetReachability(std::unique_ptr<platform::Reachability> value);
    platform::Reachability* wifiReachability() const { return wifiReachability_.get(); }
    void setWifiReachability(std::unique_ptr<platform::Reachability> value);

private:
    explicit Config(platform::LaunchContext& context);

    // Removes the entry and stores the text in its place, as one write.
    void replaceText(const std::string& key, const std::string& text);
    void saveFlag(const std::string& key, bool flag);
    bool flag(const std::string& key) const;
    void saveInteger(const std::string& key, std::int32_t value);
    std::int32_t integer(const std::string& key) const;
    std::optional<nlohmann::json> entry(const std::string& key) const;
    // Each cookie listed under "logincookie" that can be made from its properties.
    template <class Visit>
    void forEachLoginCookie(Visit visit) const;

    platform::LaunchContext& context_;

    bool isNeedReloadTweets_ = false;
    bool isLogin_ = false;
    bool isNetworkRunning_ = false;
    std::int32_t questionIndex_ = 0;
    std::optional<std::string> viewNameBeforeLogin_;
    std::optional<std::string> tweet_;
    std::optional<std::string> questionTitle_;
    std::optional<std::string> questionContent_;
    std::optional<nlohmann::json> msgs_;
    std::optional<nlohmann::json> comments_;
    std::optional<nlohmann::json> replies_;
    std::int64_t currentNetworkStatus_ = 0;
    std::unique_ptr<platform::Reachability> hostReachability_;
    std::unique_ptr<platform::Reachability> internetReachability_;
    std::unique_ptr<platform::Reachability> wifiReachability_;
};
