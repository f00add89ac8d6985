// The Secret Service keychain, when the session has one (skipped otherwise). To run it here:
//   dbus-run-session -- sh -c 'echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null;
//                              sleep 1; desktop_tests --gtest_filter=SecretKeychain*'
#include <string>

#include <gtest/gtest.h>

#include "platform/gtk/session/secret_keychain.h"

namespace {

TEST(SecretKeychain, StoresReplacesAndRemovesValuesKeptApartByService) {
    if (!platform::gtk::secretServiceAnswers()) GTEST_SKIP() << "no Secret Service in this session";
    std::string service = "vorn-tarnu-test-" + std::to_string(::getpid());
    platform::gtk::SecretKeychain keychain(service), other(service + "-other");

    EXPECT_TRUE(keychain.set("fastloginpwd", "first"));
    EXPECT_TRUE(keychain.set("fastloginpwd", "p@ss \"中\"\n"));
    EXPECT_TRUE(other.set("fastloginpwd", "not mine"));
    EXPECT_EQ(keychain.get("fastloginpwd"), "p@ss \"中\"\n");
    EXPECT_EQ(platform::gtk::SecretKeychain(service).get("fastloginpwd"), "p@ss \"中\"\n");

    EXPECT_TRUE(keychain.remove("fastloginpwd"));
    EXPECT_TRUE(keychain.remove("never-set"));
    EXPECT_FALSE(keychain.get("fastloginpwd"));
    EXPECT_EQ(other.get("fastloginpwd"), "not mine");
    other.remove("fastloginpwd");
}

}  // namespace
