// The crash report: its file in the Documents directory, its mail address, and an exception that
// nothing catches ending the process after writing the report.
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/app_settings.h"
#include "core/nd_uncaught_exception_handler.h"
#include "core/utils.h"
#include "support/files.h"
#include "support/headless_launch.h"

namespace {

const std::string kHeading = "========异常错误报告========\n";

std::filesystem::path reportFile(vorntest::HeadlessLaunch& app) {
    return app.context().documentsDir() / "Exception.txt";
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

TEST(CrashReport, WritesTheReportTextWithNullForMissingParts) {
    struct Case {
        const char* what;
        platform::Exception exception;
        std::string expected;
    } cases[] = {
        {"full",
         {"std::runtime_error", "disk full", {"0 vorn 0x10 main", "1 libc 0x20 start"}},
         kHeading +
             "name:std::runtime_error\nreason:\ndisk full\ncallStackSymbols:\n0 vorn 0x10 main\n1 libc 0x20 start"},
        {"no reason",
         {"Oops", std::nullopt, {"0 vorn 0x10 main"}},
         kHeading + "name:Oops\nreason:\n(null)\ncallStackSymbols:\n0 vorn 0x10 main"},
        {"nothing at all",
         {std::nullopt, std::nullopt, {}},
         kHeading + "name:(null)\nreason:\n(null)\ncallStackSymbols:\n"},
    };
    for (const Case& c : cases) {
        vorntest::HeadlessLaunch app;
        NdUncaughtExceptionHandler::TakeException(c.exception);
        EXPECT_EQ(vorntest::readFile(reportFile(app)), c.expected) << c.what;
        EXPECT_EQ(vorntest::fileMode(reportFile(app)), 0600) << c.what;
        EXPECT_TRUE(app.context().application().openedURLs().empty()) << c.what << ": TakeException sends no mail";
    }
}

TEST(CrashReport, ASecondReportReplacesTheFirstWhole) {
    vorntest::HeadlessLaunch app;
    NdUncaughtExceptionHandler::TakeException({"First", std::string(4000, 'x'), std::vector<std::string>(50, "frame")});
    handleUncaughtException({"Second", "short", {}});
    EXPECT_EQ(vorntest::readFile(reportFile(app)), kHeading + "name:Second\nreason:\nshort\ncallStackSymbols:\n");
    EXPECT_EQ(vorntest::listDir(app.context().documentsDir()), std::vector<std::string>{"Exception.txt"});
}

TEST(CrashReport, TheDocumentsDirectoryIsTheLaunchs) {
    vorntest::HeadlessLaunch app;
    EXPECT_EQ(documentsDirectoryPath(), (app.storageDir() / "Documents").string());
    EXPECT_EQ(NdUncaughtExceptionHandler().applicationDocumentsDirectory(), documentsDirectoryPath());
}

TEST(CrashReport, TheMailAddressDecodesBackToSubjectAndBody) {
    struct Case {
        const char* what;
        platform::Exception exception;
        std::string name, reason, stack;  // as the body must show them
    } cases[] = {
        {"delimiters in the values",
         {"std::out_of_range", "a&b=c#d 100% <i>", {"0 vorn 0x10 f(int&)", "1 vorn 0x20 main"}},
         "std::out_of_range",
         "a&b=c#d 100% <i>",
         "0 vorn 0x10 f(int&)<br>1 vorn 0x20 main"},
        {"missing parts", {std::nullopt, std::nullopt, {}}, "(null)", "(null)", ""},
    };
    for (const Case& c : cases) {
        vorntest::HeadlessLaunch app;
        handleUncaughtException(c.exception);
        ASSERT_EQ(app.context().application().openedURLs().size(), 1u) << c.what;
        const std::string url = app.context().application().openedURLs()[0];

        const std::string prefix = "mailto:" + AppSettings::Get().CrashReportAddress + "?";
        ASSERT_TRUE(url.starts_with(prefix)) << url;
        for (const unsigned char byte : url)
            EXPECT_TRUE(byte > 0x20 && byte < 0x7F && byte != '<' && byte != '>' && byte != '"')
                << c.what << ": " << url;

        const std::vector<std::string> fields = split(url.substr(prefix.size()), '&');
        ASSERT_EQ(fields.size(), 2u) << c.what << ": no value may end the body early: " << url;
        ASSERT_TRUE(fields[0].starts_with("subject=") && fields[1].starts_with("body=")) << url;
        EXPECT_EQ(Utils::decodeString(fields[0].substr(8)), "沃恩网客户端bug报告");
        EXPECT_EQ(Utils::decodeString(fields[1].substr(5)),
                  "很抱歉应用出现故障,感谢您的配合!发送这封邮件可协助我们改善此应用<br>错误详情:<br>" + c.name +
                      "<br>" + std::string(26, '-') + "<br>" + c.reason + "<br>" + std::string(21, '-') + "<br>" +
                      c.stack)
            << c.what;
        EXPECT_TRUE(vorntest::readFile(reportFile(app)).starts_with(kHeading))
            << c.what << ": the report is written too";
    }
}

TEST(CrashReport, SetDefaultHandlerInstallsTheHandlerForTheProcess) {
    NdUncaughtExceptionHandler::setDefaultHandler();
    EXPECT_EQ(NdUncaughtExceptionHandler::getHandler(), &handleUncaughtException);
    platform::setUncaughtExceptionHandler(nullptr);
    EXPECT_EQ(NdUncaughtExceptionHandler::getHandler(), nullptr);
}

TEST(CrashReport, AnExceptionNothingCatchesWritesTheReportAndEndsTheProcess) {
    vorntest::HeadlessLaunch app;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        NdUncaughtExceptionHandler::setDefaultHandler();
        // A thread's top has no handler around it (the test body has one).
        std::thread([] { throw std::runtime_error("disk full & more"); }).join();
        _exit(3);  // not reached: the exception ends the process
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);

    const std::string report = vorntest::readFile(reportFile(app));
    const std::string head = kHeading + "name:std::runtime_error\nreason:\ndisk full & more\ncallStackSymbols:\n";
    ASSERT_TRUE(report.starts_with(head)) << report;
    EXPECT_GT(report.size(), head.size()) << "the call stack of the throwing thread is in the report";
}

}  // namespace
