#pragma once
// The parts of the web content process extension, each set up from the entry point.
#include <string>
#include <vector>

#include <webkit/webkit-web-process-extension.h>

namespace vorn_extension {

// Puts `userAgent` on every request of every page of this process.
void installUserAgent(WebKitWebProcessExtension* extension, std::string userAgent);

// Gives the main frame's documents the script message handlers `handlerNames`, each message
// reported to the client with the document that posted it; other frames get none.
void installPageBridge(WebKitWebProcessExtension* extension, std::vector<std::string> handlerNames);

}  // namespace vorn_extension
