#pragma once
// What the web-process extension and the client's web view tell each other about the page's
// script messages. Shared by both sides; no engine header needed.
namespace vorn_bridge {

// Start-up data of the extension: the handler names the page may post to ("as").
constexpr const char* kHandlerNamesKey = "message-handlers";

// Extension -> view, "(ss)": the main frame shows a new document, or again one restored from the
// back/forward cache; its token and address. Sent before any message of that document.
constexpr const char* kDocumentMessage = "vorn-bridge.document";
// Extension -> view, "(ssss)": the page posted; handler name, token and address of the posting
// document, and the body as JSON ("" for undefined or a value JSON cannot hold).
constexpr const char* kPostMessage = "vorn-bridge.post";
// View -> extension, "s": a handler name the page may no longer post to.
constexpr const char* kRemoveHandlerMessage = "vorn-bridge.remove-handler";
// View -> extension, "(say)": a token and a script (UTF-8): run it in the main frame if the
// document shown has that token. The reply, of the same name, is "b": whether it ran.
constexpr const char* kRunScriptMessage = "vorn-bridge.run-script";

}  // namespace vorn_bridge
