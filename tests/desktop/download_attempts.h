#pragma once
// Pages that try to save files on the player's machine, and the folder where the engine would put
// a file nobody placed. Every file offered is named "vorn-refused-<way>-<tag>.bin".
//
//     DownloadsFolderAt downloads(tempDir() / "Downloads");
//     serveDownloadPages(server());
//     run tryEveryDownload("http://ads.example", "1") in the page, then send it to attachmentUrl("1");
//     wait for everyDownloadWasTried(server(), "1", true), idle a little, and expect
//     filesOffered(tempDir()) to be empty.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "maker/stand_in_server.h"

namespace desktoptest {

// The user's Downloads folder (XDG) is `folder` for the life of the object.
class DownloadsFolderAt {
public:
    explicit DownloadsFolderAt(std::filesystem::path folder);
    ~DownloadsFolderAt();
    DownloadsFolderAt(const DownloadsFolderAt&) = delete;
    DownloadsFolderAt& operator=(const DownloadsFolderAt&) = delete;

    // Whether this process now reads `folder` as the Downloads folder.
    bool inForce() const;

private:
    std::filesystem::path folder_;
    std::optional<std::string> oldConfigHome_;
};

// On any host of `server`:
//   /saved/file?name=N                 bytes sent as an attachment named N
//   /saved/frame.html?way=W&name=N     a frame that clicks a link with "download" named N, to a file
//                                      of its host (W "link") or a blob it made (W "blob"), then
//                                      tells /saved/clicked?name=N
void serveDownloadPages(maker::StandInServer& server);

// A script for a page of that server that, with no gesture of the player, clicks a link with
// "download" to its own host, and opens frames that click theirs: one of its own host to a blob,
// two of `frameOrigin` (an advertiser's) to its host and to a blob, and a frame that shows an
// attachment. `tag` marks the names.
std::string tryEveryDownload(const std::string& frameOrigin, const std::string& tag);
// An attachment to send the main frame to.
std::string attachmentUrl(const std::string& tag);

// Whether everything tryEveryDownload started has reached the server, and with `attachment`, the
// main frame's attachment too.
bool everyDownloadWasTried(const maker::StandInServer& server, const std::string& tag, bool attachment);

// Every file under `dir` (recursively) whose name holds "vorn-refused".
std::vector<std::string> filesOffered(const std::filesystem::path& dir);

}  // namespace desktoptest
