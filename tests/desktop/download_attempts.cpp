/*
 * Serves pages that try to save files, and checks in the server's request log that every attempt
 * was made, while the XDG Downloads folder is pointed at a test folder. tryEveryDownload fills a
 * script template with a frame origin and a tag; that script and the frames served by
 * serveDownloadPages fetch /saved/file and report to /saved/clicked, using names built the same
 * way as offeredName. everyDownloadWasTried looks for those names in recorded requests, and
 * filesOffered searches the disk for any file that was saved anyway. DownloadsFolderAt reloads
 * glib's cached special folders when it is built and again when it is destroyed, so its folder is
 * in force only while the object lives.
 */
#include "download_attempts.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <glib.h>

#include "support/files.h"

namespace desktoptest {

namespace {

// A frame that clicks a link with "download" to a file of its host (way=link) or to a blob it made
// (way=blob), then tells the server.
constexpr const char* kDownloadingFrame = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"></head><body>ad
<script>
  var query = new URLSearchParams(location.search);
  var name = query.get('name');
  var link = document.createElement('a');
  link.href = query.get('way') === 'blob' ? URL.createObjectURL(new Blob(['made by the frame']))
                                          : '/saved/file?name=' + encodeURIComponent(name);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  fetch('/saved/clicked?name=' + encodeURIComponent(name));
</script>
</body></html>)html";

// Two clicks of one frame race each other's navigation, so each way has a frame of its own.
constexpr const char* kTryEveryDownload = R"js((function () {
  var tag = '@TAG@', foreign = '@FOREIGN@';
  function name(way) { return 'vorn-refused-' + way + '-' + tag + '.bin'; }
  function frame(src) { var f = document.createElement('iframe'); f.src = src; document.body.appendChild(f); }
  var link = document.createElement('a');
  link.href = '/saved/file?name=' + name('link');
  link.download = name('link');
  document.body.appendChild(link);
  link.click();
  fetch('/saved/clicked?name=' + name('link'));
  frame('/saved/frame.html?way=blob&name=' + name('own-blob'));
  frame(foreign + '/saved/frame.html?way=link&name=' + name('foreign-link'));
  frame(foreign + '/saved/frame.html?way=blob&name=' + name('foreign-blob'));
  frame('/saved/file?name=' + name('framed'));
})();)js";

// Must match name() in the script template: way "link" with tag "1" gives
// "vorn-refused-link-1.bin".
std::string offeredName(const std::string& way, const std::string& tag) {
    return "vorn-refused-" + way + "-" + tag + ".bin";
}

// True when any recorded request to `path` has a "name" query value equal to `name`.
bool wasAskedFor(const maker::StandInServer& server, const std::string& path, const std::string& name) {
    const auto requests = server.requestsTo(path);
    return std::ranges::any_of(requests, [&](const maker::RecordedRequest& r) { return r.queryValue("name") == name; });
}

}  // namespace

// Writes a user-dirs.dirs file in an "xdg-config" folder beside `folder`, so /tmp/t/Downloads gets
// /tmp/t/xdg-config. It then points XDG_CONFIG_HOME at that folder and reloads glib's cache, so
// the Downloads lookup sees the change. Any earlier value of XDG_CONFIG_HOME is kept for the
// destructor.
DownloadsFolderAt::DownloadsFolderAt(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldConfigHome_ = old;
    const std::filesystem::path config = folder_.parent_path() / "xdg-config";
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(folder_);
    vorntest::writeFile(config / "user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + folder_.string() + "\"\n");
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    g_reload_user_special_dirs_cache();
}

// Restores the earlier XDG_CONFIG_HOME, or removes it if there was none, and reloads the cache so
// later lookups go back to it.
DownloadsFolderAt::~DownloadsFolderAt() {
    if (oldConfigHome_) setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    g_reload_user_special_dirs_cache();
}

// glib can return null when it knows no Downloads folder; that counts as not in force.
bool DownloadsFolderAt::inForce() const {
    const gchar* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return downloads && std::filesystem::path(downloads) == folder_;
}

void serveDownloadPages(maker::StandInServer& server) {
    // A request with no name still gets an attachment, under a name that holds "vorn-refused", so
    // filesOffered would still find it if saved.
    server.handle("/saved/file", [](const maker::RecordedRequest& request) {
        const std::string name = request.queryValue("name").value_or("vorn-refused-unnamed.bin");
        maker::Reply reply = maker::Reply::text("a file the page wants saved\n");
        reply.contentType = "application/octet-stream";
        return reply.header("Content-Disposition", "attachment; filename=\"" + name + "\"");
    });
    server.handle("/saved/frame.html",
                  [](const maker::RecordedRequest&) { return maker::Reply::html(kDownloadingFrame); });
    server.handle("/saved/clicked", [](const maker::RecordedRequest&) { return maker::Reply::text("ok"); });
}

// Replaces only the first occurrence of each placeholder; 5 and 9 are the lengths of "@TAG@" and
// "@FOREIGN@".
std::string tryEveryDownload(const std::string& frameOrigin, const std::string& tag) {
    std::string script = kTryEveryDownload;
    script.replace(script.find("@TAG@"), 5, tag);
    script.replace(script.find("@FOREIGN@"), 9, frameOrigin);
    return script;
}

// Uses the way "page", which everyDownloadWasTried checks for when `attachment` is set.
std::string attachmentUrl(const std::string& tag) { return "/saved/file?name=" + offeredName("page", tag); }

// Needs a click report for each of the four download links, and a request for the framed
// attachment. When `attachment` is set, it also needs the main frame's own attachment request.
bool everyDownloadWasTried(const maker::StandInServer& server, const std::string& tag, bool attachment) {
    for (const char* way : {"link", "own-blob", "foreign-link", "foreign-blob"})
        if (!wasAskedFor(server, "/saved/clicked", offeredName(way, tag))) return false;
    return wasAskedFor(server, "/saved/file", offeredName("framed", tag)) &&
           (!attachment || wasAskedFor(server, "/saved/file", offeredName("page", tag)));
}

// On any error, including a missing `dir`, the walk stops and returns the names found so far,
// possibly none.
std::vector<std::string> filesOffered(const std::filesystem::path& dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().find("vorn-refused") != std::string::npos)
            found.push_back(it->path().string());
    return found;
}

}  // namespace desktoptest
