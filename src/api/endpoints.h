#pragma once
// The maker's API in one table: every endpoint's address, its fields in the order sent, the fields
// its signature covers in their order, and how it travels. Every request to the maker's servers is
// built from this table by api::Request, so the field and signature orders live in one place.
//
//     api::Request request(api::Call::Login, {{"username", name}, {"password", hash}});
//     SharedHttpClient::sharedClient().POST(request.address(), ...);
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace api {

enum class Call {
    HistoryLogin,   // log in again with the saved hash
    Login,          // user name or phone number and password
    FastRegVorn,    // name registration
    OpenLogin,      // WeChat, QQ or Weibo identity
    FastLogin,      // guest login
    SendSms,        // SMS code for the phone registration
    MobileRegVorn,  // phone registration
    ProductLookup,  // the App Store product id of a purchase
    OrderReport,    // the order report of a purchase
};

enum class ApiPrefix { Root, Base };  // AppSettings::ApiRoot or ApiBase

// Where a field's value comes from.
enum class FieldSource { Caller, AppId, GameId, Aid, Time, Sign };

enum class FieldPresence {
    Always,     // a caller field that was not given goes as "(null)"
    WhenGiven,  // left out unless the caller gives it
};

enum class FieldEncoding {
    Percent,   // Utils::urlEncodedString
    Prepared,  // the caller's text goes in as it is (it arrives escaped already)
};

enum class Signing { WithKey, WithoutKey, None };

enum class Delivery {
    AsyncQuery,  // POST through SharedHttpClient, every field in the query, empty body
    SyncForm,    // synchronous POST, the fields as a form body
};

struct EndpointField {
    std::string_view name;
    FieldSource source = FieldSource::Caller;
    FieldPresence presence = FieldPresence::Always;
    FieldEncoding encoding = FieldEncoding::Percent;
};

struct Endpoint {
    Call call;
    ApiPrefix prefix;
    std::string_view path;                       // after the prefix
    std::vector<EndpointField> fields;           // in the order sent
    std::vector<std::string_view> signedFields;  // names from `fields`, in the order signed
    Signing signing;
    Delivery delivery;
    double timeoutSeconds = 10;  // synchronous requests
};

const Endpoint& endpoint(Call call);
// ApiRoot or ApiBase followed by the path, without query.
std::string endpointUrl(const Endpoint& endpoint);

// What a caller supplies, by field name. nullopt is an absent value ("(null)" in sign and request).
using FieldValues = std::vector<std::pair<std::string, std::optional<std::string>>>;

// One request made from the table: its time is taken when it is made, then its signature.
class Request {
public:
    Request(Call call, FieldValues values);
    // With a given time, for a request that must repeat one exactly.
    Request(Call call, FieldValues values, std::string time);

    const Endpoint& endpoint() const { return endpoint_; }
    const std::string& time() const { return time_; }
    // Empty for an endpoint without signature. The source holds the signing key: never log it.
    const std::string& sign() const { return sign_; }
    std::string signSource() const;
    // "name=value&..." with every value percent-encoded (or as prepared), in the table's order.
    std::string encodedFields() const;
    // The address to post to: with the fields as query for AsyncQuery, without for SyncForm. It
    // carries hashes and the signature: never log it.
    std::string address() const;
    // The form body of a SyncForm request; empty for AsyncQuery.
    std::string body() const;

    // A field's value as it enters the signature: before encoding, "(null)" when absent; nullopt for
    // a WhenGiven field that was not given.
    std::optional<std::string> rawValue(std::string_view field) const;

private:
    const Endpoint& endpoint_;
    FieldValues values_;
    std::string time_;
    std::string sign_;
};

}  // namespace api
