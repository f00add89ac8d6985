// The request table: every endpoint's fields in order, percent-encoded values, and the signature
// over the raw values in its own order, checked against an MD5 that is not the client's own.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "api/endpoints.h"
#include "api/request_signing.h"
#include "core/app_settings.h"
#include "maker/account_server.h"

using api::Call;
using api::Request;

namespace {

// Thirteen digits, the form RequestTime gives for 1700000000.123 seconds, so the tests fix the
// time instead of reading the clock.
const std::string kTime = "1700000000123";
// Hex digits need no percent-encoding, so this value appears unchanged in every address and body.
const std::string kHash = "e10adc3949ba59abbe56e057f20f883e";

// Roots, Aid and SigningKey come from here, so the expected texts follow the running settings
// rather than fixed values.
const AppSettings& settings() { return AppSettings::Get(); }

// "{sign}" in `expected` stands for the MD5 of `signSource` followed by the signing key.
std::string withSign(std::string expected, const std::string& signSource, bool key = true) {
    // With key false the MD5 covers the source alone, as the SMS request needs.
    const std::string sign = maker::md5Hex(signSource + (key ? settings().SigningKey : ""));
    // Replaces only the first "{sign}", whose length is the 6; `expected` must contain it, or find
    // returns npos and replace throws std::out_of_range.
    expected.replace(expected.find("{sign}"), 6, sign);
    return expected;
}

TEST(ApiEndpoints, LoginRequestsCarryTheirFieldsInOrderAndSignTheRawValues) {
    const std::string aid = settings().Aid;
    struct Case {
        Call call;
        api::FieldValues values;
        std::string address;
        std::string signSource;
    };
    // Holds each character the encoding must escape: &, =, +, %, a space (as %20, not +) and a
    // non-ASCII character, which becomes its three UTF-8 bytes.
    const std::string name = "a&b=c+d%e f中";
    const std::string encoded = "a%26b%3Dc%2Bd%25e%20f%E4%B8%AD";
    // Each signature covers appid "1", the call's signed fields and the time, raw and unencoded,
    // but never gameid or aid; OpenLogin leaves token out, though it is sent after the sign, and
    // "(null)" has its parentheses escaped in the address but not in the signature.
    const Case cases[] = {
        {Call::HistoryLogin,
         {{"username", name}, {"pwd", kHash}},
         settings().ApiRoot + "Mobileapp/historyLogin?appid=1&username=" + encoded + "&pwd=" + kHash +
             "&time=" + kTime + "&sign={sign}&gameid=117&aid=" + aid,
         "1" + name + kHash + kTime},
        {Call::Login,
         {{"username", name}, {"password", kHash}},
         settings().ApiBase + "Login?appid=1&username=" + encoded + "&password=" + kHash + "&time=" + kTime +
             "&sign={sign}&gameid=117&aid=" + aid,
         "1" + name + kHash + kTime},
        {Call::FastRegVorn,
         {{"pwd", kHash}, {"username", name}},  // the caller's order does not matter
         settings().ApiBase + "fastRegVorn?appid=1&username=" + encoded + "&pwd=" + kHash + "&time=" + kTime +
             "&sign={sign}&gameid=117&aid=" + aid,
         "1" + name + kHash + kTime},
        {Call::OpenLogin,
         {{"openid", "o/1+"}, {"opentype", "wx"}, {"token", "t&=1"}},
         settings().ApiBase + "OpenLogin?appid=1&openid=o%2F1%2B&opentype=wx&time=" + kTime +
             "&sign={sign}&token=t%26%3D1&aid=" + aid,
         "1o/1+wx" + kTime},
        // An absent value is the text "(null)" in both the request and the signature.
        {Call::HistoryLogin,
         {{"username", "u"}, {"pwd", std::nullopt}},
         settings().ApiRoot + "Mobileapp/historyLogin?appid=1&username=u&pwd=%28null%29&time=" + kTime +
             "&sign={sign}&gameid=117&aid=" + aid,
         "1u(null)" + kTime},
        {Call::Login,
         {},
         settings().ApiBase + "Login?appid=1&username=%28null%29&password=%28null%29&time=" + kTime +
             "&sign={sign}&gameid=117&aid=" + aid,
         "1(null)(null)" + kTime},
    };
    for (const Case& c : cases) {
        const Request request(c.call, c.values, kTime);
        EXPECT_EQ(request.address(), withSign(c.address, c.signSource)) << c.address;
        // These calls carry everything in the address, so the body stays empty.
        EXPECT_EQ(request.body(), "");
    }
}

TEST(ApiEndpoints, GuestCredentialsFollowTheAidUnsigned) {
    // The guest login signs only appid and the time.
    const Request bare(Call::FastLogin, {}, kTime);
    const Request withCredentials(Call::FastLogin, {{"username", "g 1"}, {"pwd", kHash}}, kTime);
    const std::string base = settings().ApiRoot + "Mobileapp/fastLogin?appid=1&time=" + kTime +
                             "&sign={sign}&gameid=117&aid=" + settings().Aid;
    EXPECT_EQ(bare.address(), withSign(base, "1" + kTime));
    EXPECT_EQ(withCredentials.address(), withSign(base + "&username=g%201&pwd=" + kHash, "1" + kTime));
    EXPECT_EQ(bare.sign(), withCredentials.sign());
}

TEST(ApiEndpoints, PhoneRegistrationHasNoSignAndAidBeforeGameid) {
    const Request request(Call::MobileRegVorn,
                          {{"username", "13800000000"}, {"pwd", kHash}, {"smsid", "42"}, {"vcode", "12 34"}}, kTime);
    // The time is sent but no sign, and aid comes before gameid, the reverse of the signed calls.
    EXPECT_EQ(request.address(),
              settings().ApiRoot + "Mobileapp/mobileRegVorn?appid=1&username=13800000000&pwd=" + kHash +
                  "&smsid=42&vcode=12%2034&time=" + kTime + "&aid=" + settings().Aid + "&gameid=117");
    EXPECT_EQ(request.sign(), "");
}

TEST(ApiEndpoints, FormRequestsPutTheirFieldsInTheBody) {
    const Request sms(Call::SendSms, {{"mobile", "13800000000"}}, kTime);
    // The address is fixed; every field goes in the form body.
    EXPECT_EQ(sms.address(), settings().ApiRoot + "VornSdk/sendsms2");
    // The SMS code is signed without the key.
    EXPECT_EQ(sms.body(), withSign("mobile=13800000000&time=" + kTime + "&sign={sign}", "13800000000" + kTime, false));
    EXPECT_EQ(sms.endpoint().delivery, api::Delivery::SyncForm);

    const Request lookup(Call::ProductLookup, {{"pid", "gold 60"}}, kTime);
    EXPECT_EQ(lookup.address(), settings().ApiBase + "tarnuProductid");
    // The product lookup signs pid and time with the key, while the space in pid is sent as %20.
    EXPECT_EQ(lookup.body(), withSign("pid=gold%2060&time=" + kTime + "&sign={sign}", "gold 60" + kTime));
}

TEST(ApiEndpoints, OrderReportSignsItsOwnOrderAndKeepsThePreparedReceipt) {
    // Given in the caller's order; the body follows the endpoint's own order instead.
    api::FieldValues values = {
        {"bid", "com.vorn.tarnu"}, {"receipt", "YQ%2B/Yg=="}, {"syninfo", "s=1"},  {"paytype", "apple"},
        {"amount", "6"},           {"gameid", "117"},         {"serverid", "s 1"}, {"pid", "gold60"},
        {"client", "vorntest"},    {"unii", "1000000001"},
    };
    const Request plain(Call::OrderReport, values, kTime);
    // The receipt's % and = pass through unescaped while syninfo's = becomes %3D, so the receipt
    // is taken as already encoded.
    const std::string body =
        "bid=com.vorn.tarnu&receipt=YQ%2B/Yg==&syninfo=s%3D1&paytype=apple&amount=6&gameid=117"
        "&serverid=s%201&pid=gold60&time=" +
        kTime + "&sign={sign}&client=vorntest&unii=1000000001";
    // Only bid, paytype, amount, gameid, serverid and time are signed; receipt, syninfo, pid,
    // client and unii are sent unsigned.
    const std::string source = "com.vorn.tarnuapple6117s 1" + kTime;
    EXPECT_EQ(plain.body(), withSign(body, source));

    values.emplace_back("goodid", "g&1");
    values.emplace_back("ext", "e");
    const Request withGoods(Call::OrderReport, values, kTime);
    // Optional goodid and ext go after unii, ext first whatever order they were added in, and stay
    // out of the signature, which is why the source is unchanged.
    EXPECT_EQ(withGoods.body(), withSign(body + "&ext=e&goodid=g%261", source));

    // A missing value shows in the signature text, which the order report looks at before sending.
    const Request missing(Call::OrderReport, {{"bid", "b"}}, kTime);
    // With only bid given, every other signed field becomes "(null)" in the signature text.
    EXPECT_NE(missing.signSource().find("(null)"), std::string::npos);
}

TEST(ApiEndpoints, EachRequestTakesItsOwnTimeAndSignsIt) {
    // Without a time argument the request reads the clock itself.
    const Request request(Call::Login, {{"username", "u"}, {"password", kHash}});
    // Thirteen digits, the width of present-day millisecond counts such as kTime.
    EXPECT_EQ(request.time().size(), 13u);
    EXPECT_EQ(request.rawValue("time"), request.time());
    // The sign is computed over that same time, so it matches what the request sends.
    EXPECT_EQ(request.sign(), maker::md5Hex("1u" + kHash + request.time() + settings().SigningKey));
}

TEST(RequestTime, IsWholeMillisecondsWithoutSeparators) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1.5, "1500"},
        {1700000000.123, "1700000000123"},
        {1700000000.9996, "1700000001000"},
        {4102444800.0, "4102444800000"},
    };
    // Seconds times 1000, rounded to the nearest whole number: 1700000000.9996 gives
    // 1700000000999.6, which rounds up and carries into "1700000001000"; large values carry no
    // exponent or decimal point.
    for (const auto& [seconds, text] : cases) EXPECT_EQ(api::RequestTime(seconds), text) << seconds;
}

TEST(RequestSign, JoinsTheRawValuesThenTheKey) {
    // Values are joined with no separator, an absent one becomes "(null)", and the key comes last.
    EXPECT_EQ(api::RequestSign({"1", "a b", std::nullopt, "9"}), maker::md5Hex("1a b(null)9" + settings().SigningKey));
    // With false no key is added: "138" then "9" are hashed as "1389".
    EXPECT_EQ(api::RequestSign({"138", "9"}, false), maker::md5Hex("1389"));
}

}  // namespace
