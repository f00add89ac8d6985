#pragma once
// The crash report: for an exception that nothing caught, a report file "Exception.txt" in the
// Documents directory and a pre-filled mail to the maker's support address. Nothing installs the
// handler unless setDefaultHandler is called.
#include <string>

#include "platform/runtime/uncaught_exception.h"

// The running launch's Documents directory; empty when no launch runs.
std::string documentsDirectoryPath();

// Writes the report file (replacing the one before; a failed write is ignored), then asks the
// application to open the report mail (its answer is ignored).
void handleUncaughtException(const platform::Exception& exception);

class NdUncaughtExceptionHandler {
public:
    std::string applicationDocumentsDirectory() const { return documentsDirectoryPath(); }

    // Makes handleUncaughtException the process's uncaught-exception handler.
    static void setDefaultHandler();
    // The process's uncaught-exception handler, whichever it is; nullptr when none is installed.
    static platform::UncaughtExceptionHandler getHandler();
    // Writes the report file for `exception`; no mail.
    static void TakeException(const platform::Exception& exception);
};
