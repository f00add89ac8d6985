/*
 * Turns an uncaught exception into two things: a text report written over the report file in the
 * Documents directory, and a mailto URL that carries the same name, reason and call stack. The
 * handler writes the file first and then asks the application to open the mail. TakeException
 * writes only the file.
 */
#include "core/nd_uncaught_exception_handler.h"

#include <optional>
#include <string_view>
#include <vector>

#include "core/app_settings.h"
#include "core/null_text.h"
#include "core/utils.h"
#include "platform/base/ascii_text.h"
#include "platform/launch/launch_context.h"
#include "platform/storage/atomic_file.h"

namespace {

constexpr const char* kReportFile = "Exception.txt";

// There is no separator before the first line or after the last, and an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& lines, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += separator;
        out += lines[i];
    }
    return out;
}

// A missing name or reason appears as "(null)". Stack lines are joined by newlines here but by
// <br> in the mail body.
std::string reportText(const platform::Exception& exception) {
    return "========异常错误报告========\nname:" + core::textOrNull(exception.name) + "\nreason:\n" +
           core::textOrNull(exception.reason) + "\ncallStackSymbols:\n" + joined(exception.callStackSymbols, "\n");
}

void writeReport(const platform::Exception& exception) {
    const std::string dir = documentsDirectoryPath();
    // Without a running launch there is no directory, and nothing is written.
    if (dir.empty()) return;
    platform::writeFileAtomically(std::filesystem::path(dir) / kReportFile, reportText(exception));
}

// The fixed parts of the mail address: every byte that may not stand unencoded in a URL (the
// Chinese text, "<", ">", ...) is percent-encoded; the URL's own delimiters stay.
std::string encodedFixedPart(std::string_view text) {
    return platform::percentEncode(text, platform::kUnreservedAndReservedMarks);
}

std::string reportMailUrl(const platform::Exception& exception) {
    // Each inserted value is encoded as a query value, so that none of its characters ("&", "#",
    // ...) ends the body early.
    return encodedFixedPart("mailto:" + AppSettings::Get().CrashReportAddress +
                            "?subject=沃恩网客户端bug报告&body=很抱歉应用出现故障,感谢您的配合!"
                            "发送这封邮件可协助我们改善此应用<br>错误详情:<br>") +
           Utils::urlEncodedString(exception.name) + encodedFixedPart("<br>--------------------------<br>") +
           Utils::urlEncodedString(exception.reason) + encodedFixedPart("<br>---------------------<br>") +
           Utils::urlEncodedString(joined(exception.callStackSymbols, "<br>"));
}

}  // namespace

std::string documentsDirectoryPath() {
    return platform::LaunchContext::exists() ? platform::LaunchContext::current().documentsDir().string()
                                             : std::string();
}

void handleUncaughtException(const platform::Exception& exception) {
    writeReport(exception);
    // Both steps need a running launch: without one, the report has no directory and no mail is
    // opened.
    if (platform::LaunchContext::exists())
        platform::LaunchContext::current().application().openURL(reportMailUrl(exception));
}

// This replaces whatever handler was installed; getHandler returns this handler until another is
// installed.
void NdUncaughtExceptionHandler::setDefaultHandler() { platform::setUncaughtExceptionHandler(handleUncaughtException); }

platform::UncaughtExceptionHandler NdUncaughtExceptionHandler::getHandler() {
    return platform::uncaughtExceptionHandler();
}

void NdUncaughtExceptionHandler::TakeException(const platform::Exception& exception) { writeReport(exception); }
