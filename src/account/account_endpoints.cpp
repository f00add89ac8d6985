/*
 * Keeps the table of account endpoints and builds each request's address, form body and signature
 * from it. Each Endpoint lists its fields in sending order, the fields the sign covers and in
 * which order, how it is signed, and whether the fields travel in the query string or in a form
 * body. AccountRequest fixes the request time when it is built and computes the sign once from
 * that time and the caller's values. rawValue resolves any field name to its text, and the sign
 * source, the query string and the form body are all built from it.
 */
#include "account/account_endpoints.h"

#include <stdexcept>

#include "account/request_signing.h"
#include "core/app_settings.h"
#include "core/config.h"
#include "core/null_text.h"
#include "core/utils.h"

namespace account {

namespace {

using enum FieldSource;
// Short names for the table, so that each entry fits on one or two lines.
constexpr FieldPresence kWhenGiven = FieldPresence::WhenGiven;
constexpr FieldPresence kAlways = FieldPresence::Always;
constexpr FieldEncoding kPrepared = FieldEncoding::Prepared;

// The table is a function-local static, built once on first use; each entry holds the api, the
// prefix, the path, the sent fields, the signed fields, the signing kind and the delivery.
const std::vector<Endpoint>& table() {
    static const std::vector<Endpoint> endpoints = {
        {AccountApi::HistoryLogin, ApiPrefix::Root, "Mobileapp/historyLogin",
         {{"appid", AppId}, {"username"}, {"pwd"}, {"time", Time}, {"sign", Sign}, {"gameid", GameId}, {"aid", Aid}},
         {"appid", "username", "pwd", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        {AccountApi::Login, ApiPrefix::Base, "Login",
         {{"appid", AppId}, {"username"}, {"password"}, {"time", Time}, {"sign", Sign}, {"gameid", GameId}, {"aid", Aid}},
         {"appid", "username", "password", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        {AccountApi::FastRegVorn, ApiPrefix::Base, "fastRegVorn",
         {{"appid", AppId}, {"username"}, {"pwd"}, {"time", Time}, {"sign", Sign}, {"gameid", GameId}, {"aid", Aid}},
         {"appid", "username", "pwd", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        // No gameid; the token is sent but not signed.
        {AccountApi::OpenLogin, ApiPrefix::Base, "OpenLogin",
         {{"appid", AppId}, {"openid"}, {"opentype"}, {"time", Time}, {"sign", Sign}, {"token"}, {"aid", Aid}},
         {"appid", "openid", "opentype", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        // The stored guest credentials follow the aid when there are any; the sign does not cover them.
        {AccountApi::FastLogin, ApiPrefix::Root, "Mobileapp/fastLogin",
         {{"appid", AppId}, {"time", Time}, {"sign", Sign}, {"gameid", GameId}, {"aid", Aid},
          {"username", Caller, kWhenGiven}, {"pwd", Caller, kWhenGiven}},
         {"appid", "time"}, Signing::WithKey, Delivery::AsyncQuery},
        // Signed without the key.
        {AccountApi::SendSms, ApiPrefix::Root, "VornSdk/sendsms2",
         {{"mobile"}, {"time", Time}, {"sign", Sign}},
         {"mobile", "time"}, Signing::WithoutKey, Delivery::SyncForm},
        // No signature; the aid stands before the gameid.
        {AccountApi::MobileRegVorn, ApiPrefix::Root, "Mobileapp/mobileRegVorn",
         {{"appid", AppId}, {"username"}, {"pwd"}, {"smsid"}, {"vcode"}, {"time", Time}, {"aid", Aid}, {"gameid", GameId}},
         {}, Signing::None, Delivery::AsyncQuery},
        {AccountApi::ProductLookup, ApiPrefix::Base, "tarnuProductid",
         {{"pid"}, {"time", Time}, {"sign", Sign}},
         {"pid", "time"}, Signing::WithKey, Delivery::SyncForm},
        // The receipt arrives with its "+" already written "%2B"; ext and goodid only for some orders.
        {AccountApi::OrderReport, ApiPrefix::Base, "appleOrder",
         {{"bid"}, {"receipt", Caller, kAlways, kPrepared}, {"syninfo"}, {"paytype"}, {"amount"}, {"gameid"},
          {"serverid"}, {"pid"}, {"time", Time}, {"sign", Sign}, {"client"}, {"unii"},
          {"ext", Caller, kWhenGiven}, {"goodid", Caller, kWhenGiven}},
         {"bid", "paytype", "amount", "gameid", "serverid", "time"}, Signing::WithKey, Delivery::SyncForm},
    };
    // Returned by reference: Endpoint references handed out by endpoint() stay valid for the life
    // of the program.
    return endpoints;
}

// Linear search by name; the first field with that name wins.
const EndpointField* findField(const Endpoint& endpoint, std::string_view name) {
    for (const EndpointField& field : endpoint.fields)
        if (field.name == name) return &field;
    return nullptr;
}

}  // namespace

// An api that has no entry in the table is a programming error, reported as logic_error rather
// than as an empty request.
const Endpoint& endpoint(AccountApi api) {
    for (const Endpoint& entry : table())
        if (entry.api == api) return entry;
    throw std::logic_error("account endpoint missing from the table");
}

std::string endpointUrl(const Endpoint& endpoint) {
    const AppSettings& settings = AppSettings::Get();
    // Root or Base picks the settings prefix, and the path is appended as it stands; for example,
    // Login gives ApiBase followed by "Login".
    return (endpoint.prefix == ApiPrefix::Root ? settings.ApiRoot : settings.ApiBase) + std::string(endpoint.path);
}

AccountRequest::AccountRequest(AccountApi api, FieldValues values)
    : AccountRequest(api, std::move(values), RequestTime()) {}

AccountRequest::AccountRequest(AccountApi api, FieldValues values, std::string time)
    : endpoint_(account::endpoint(api)), values_(std::move(values)), time_(std::move(time)) {
    // The body runs after every member is initialised, so the time is already set when the sign
    // source reads it; with Signing::None, sign_ keeps its default value.
    if (endpoint_.signing != Signing::None) sign_ = Config::md5(signSource());
}

std::optional<std::string> AccountRequest::rawValue(std::string_view name) const {
    const EndpointField* field = findField(endpoint_, name);
    // A name the endpoint does not list has no value, so it is neither signed nor sent.
    if (!field) return std::nullopt;
    const AppSettings& settings = AppSettings::Get();
    switch (field->source) {
    case AppId: return settings.AppId;
    case GameId: return settings.GameId;
    case Aid: return settings.Aid;
    case Time: return time_;
    case Sign: return sign_;
    case Caller: break;
    }
    // A caller value is found by name, and the first pair with that name is used.
    for (const auto& [given, value] : values_)
        if (given == name) return core::textOrNull(value);
    // A missing WhenGiven field is left out of the request altogether, while a missing field of
    // any other presence is still sent with the text of textOrNull(nullopt).
    if (field->presence == FieldPresence::WhenGiven) return std::nullopt;
    return core::textOrNull(std::nullopt);
}

std::string AccountRequest::signSource() const {
    std::vector<std::optional<std::string>> signedValues;
    // The sign covers the values in the order of signedFields; for Login, that is appid, username,
    // password and then time.
    for (const std::string_view name : endpoint_.signedFields) signedValues.push_back(rawValue(name));
    return RequestSignSource(signedValues, endpoint_.signing == Signing::WithKey);
}

std::string AccountRequest::encodedFields() const {
    std::string text;
    for (const EndpointField& field : endpoint_.fields) {
        const std::optional<std::string> value = rawValue(field.name);
        // A field without a value writes no "name=" at all, so no empty field is sent.
        if (!value) continue;
        if (!text.empty()) text += '&';
        text += field.name;
        text += '=';
        // Prepared values are sent as given, so the receipt's ready-made "%2B" is not encoded a
        // second time.
        text += field.encoding == FieldEncoding::Prepared ? *value : Utils::urlEncodedString(*value);
    }
    return text;
}

std::string AccountRequest::address() const {
    const std::string url = endpointUrl(endpoint_);
    // AsyncQuery puts all fields after "?" in the address; SyncForm leaves the address bare and
    // carries them in body().
    return endpoint_.delivery == Delivery::AsyncQuery ? url + "?" + encodedFields() : url;
}

std::string AccountRequest::body() const {
    // An AsyncQuery request has an empty body because its fields are already in the address.
    return endpoint_.delivery == Delivery::SyncForm ? encodedFields() : std::string();
}

}  // namespace account
