#pragma once
// The parts of the web content process extension, each set up from the entry point.
#include <string>

#include <webkit/webkit-web-process-extension.h>

namespace vorn_extension {

// Puts `userAgent` on every request of every page of this process.
void installUserAgent(WebKitWebProcessExtension* extension, std::string userAgent);

// Takes the script message handlers away from every frame but the main one.
void installMainFrameOnlyBridge();

}  // namespace vorn_extension
