// A kill -9 at every step of every write of a login, a logout and a login replacing another: after
// the relaunch the store holds exactly one whole login (the one before or the one after, or the
// logged-out state between two writes), and no temporary file is left. Each kill is a real one: a
// child process runs the step over the stage's storage and stops itself with SIGKILL at the n-th
// step of the atomic writes; the parent then reads the storage as the next launch does.
#include <csignal>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/net/http_cookie.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/user_defaults.h"
#include "shell_stage.h"
#include "support/files.h"

namespace {

using nlohmann::json;
using shelltest::ShellStage;

const json kLoginA = {{"sns_auth", "auth-a"},     {"sns_uid", "1"}, {"sns_user", "alice"}, {"sns_syninfo", "syn-a"},
                      {"sns_nickname", "爱丽丝"}, {"cookie", "1"},  {"token", "t"},        {"secret", "s"}};
const json kLoggedOut = {{"cookie", "0"}};
const json kLoginB = {{"sns_auth", "auth-b"},
                      {"sns_uid", "2"},
                      {"sns_user", "bob"},
                      {"sns_syninfo", "syn-b"},
                      {"cookie", "1"}};

// The part of the store a login is made of: every sns_ value, the flag and the logout's extras.
json loginState(const json& stored) {
    json state = json::object();
    for (const auto& [key, value] : stored.items())
        if (key.starts_with("sns_") || key == "cookie" || key == "token" || key == "secret") state[key] = value;
    return state;
}

std::vector<platform::HttpCookie> cookiesOf(const json& login) {
    std::vector<platform::HttpCookie> cookies;
    for (const auto& [key, value] : login.items()) {
        if (!key.starts_with("sns_")) continue;
        platform::HttpCookie cookie;
        cookie.name = key;
        cookie.value = value.get<std::string>();
        cookie.domain = ".vorn.localhost";
        cookies.push_back(std::move(cookie));
    }
    return cookies;
}

std::string pageCookieString(const json& login) {
    std::string text;
    for (const auto& [key, value] : login.items())
        if (key.starts_with("sns_")) text += key + "=" + value.get<std::string>() + "; ";
    return text;
}

// Counts the steps of the atomic writes; the child stops itself at step `killAt`.
int killAt = -1;
int stepsReached = 0;
void killAtStep(platform::AtomicWriteStep, const std::filesystem::path&) {
    if (stepsReached++ == killAt) ::raise(SIGKILL);
}

struct Scenario {
    const char* what;
    json before;
    std::function<void(ShellStage&)> act;
    std::vector<json> wholeStates;  // what a relaunch may find: before, after, and any state between writes
};

struct Tally {
    int killPoints = 0;
    // Kills that left a temporary file for the next launch to remove: informational, as a kill between
    // writing the temporary file and renaming it leaves one; what counts is that the load removes it.
    int leftTemporaryFile = 0;
    std::vector<int> foundState;  // per whole state
    int mixed = 0;
};

bool hasTemporaryFile(const std::filesystem::path& dir) {
    for (const std::string& name : vorntest::listDir(dir))
        if (name.find(".tmp-") != std::string::npos) return true;
    return false;
}

// Runs the scenario in a child killed at step `step` (-1: never); true when the child was killed.
bool runChild(ShellStage& stage, const Scenario& scenario, int step) {
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        killAt = step;
        platform::setAtomicWriteProbe(killAtStep);
        scenario.act(stage);
        stage.drain();
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << scenario.what << " step " << step;
    return false;
}

Tally killAtEveryStep(const Scenario& scenario) {
    ShellStage stage(scenario.before);
    const std::filesystem::path file = stage.context().userDefaults().file();
    const std::string storedBefore = vorntest::readFile(file);
    Tally tally;
    tally.foundState.assign(scenario.wholeStates.size(), 0);
    for (int step = 0;; ++step) {
        vorntest::writeFile(file, storedBefore);
        const bool killed = runChild(stage, scenario, step);
        if (killed) {
            ++tally.killPoints;
            if (hasTemporaryFile(file.parent_path())) ++tally.leftTemporaryFile;
        }
        // The next launch reads the same storage.
        const json found = loginState(platform::UserDefaults(file).dictionaryRepresentation());
        EXPECT_FALSE(hasTemporaryFile(file.parent_path())) << scenario.what << " step " << step;
        bool whole = false;
        for (std::size_t i = 0; i < scenario.wholeStates.size(); ++i) {
            if (found != scenario.wholeStates[i]) continue;
            ++tally.foundState[i];
            whole = true;
        }
        if (!whole) {
            ++tally.mixed;
            ADD_FAILURE() << scenario.what << ": a kill at step " << step << " left " << found.dump();
        }
        if (!killed) {
            EXPECT_EQ(found, scenario.wholeStates.back()) << scenario.what << ": the finished run";
            break;
        }
        if (step > 100) {
            ADD_FAILURE() << scenario.what << ": more steps than expected";
            break;
        }
    }
    return tally;
}

TEST(LoginCrash, AKillAtAnyWriteStepLeavesExactlyOneWholeLogin) {
    json merged = kLoginA;  // a login reply keeps the sns_ names it does not carry
    for (const auto& [key, value] : kLoginB.items()) merged[key] = value;

    const std::vector<Scenario> scenarios = {
        {"login from a reply",
         kLoggedOut,
         [](ShellStage& s) { s.tarnu().gotbbsLoginWithCookies(cookiesOf(kLoginB)); },
         {loginState(kLoggedOut), loginState(kLoginB)}},
        {"logout",
         kLoginA,
         [](ShellStage& s) { s.page().postMessage("vnLogout", nullptr); },
         {loginState(kLoginA), loginState(kLoggedOut)}},
        {"login from a reply over another",
         kLoginA,
         [](ShellStage& s) { s.tarnu().gotbbsLoginWithCookies(cookiesOf(kLoginB)); },
         {loginState(kLoginA), loginState(merged)}},
        {"page logout then page login",
         kLoginA,
         [](ShellStage& s) {
             s.page().postMessage("vnLogout", nullptr);
             s.drain();
             s.page().postMessage("vnLogin", pageCookieString(kLoginB));
         },
         {loginState(kLoginA), loginState(kLoggedOut), loginState(kLoginB)}},
    };

    std::cout << "| scenario | kill points | left a temporary file | found after relaunch | mixed |\n";
    for (const Scenario& scenario : scenarios) {
        const Tally tally = killAtEveryStep(scenario);
        EXPECT_GT(tally.killPoints, 0) << scenario.what;
        EXPECT_EQ(tally.mixed, 0) << scenario.what;
        for (std::size_t i = 0; i < tally.foundState.size(); ++i)
            EXPECT_GT(tally.foundState[i], 0) << scenario.what << ": state " << i << " never seen";
        std::string found;
        for (int n : tally.foundState) found += (found.empty() ? "" : " / ") + std::to_string(n);
        std::cout << "| " << scenario.what << " | " << tally.killPoints << " | " << tally.leftTemporaryFile << " | "
                  << found << " | " << tally.mixed << " |\n";
    }
}

}  // namespace
