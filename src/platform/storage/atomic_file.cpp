/*
 * Implements the crash-safe writes and their helpers with POSIX calls. writeFileAtomically makes
 * the directory through makePrivateDirectories, writes a mkostemp temporary named after the
 * target, syncs it, renames it over the target and syncs the directory, calling the test probe
 * between steps. removeLeftoverTemporaries deletes files matching the same temporary name pattern.
 * readWholeFile reads a regular file in chunks, and moveAside renames a file under a timestamped
 * name without overwriting another. The probe pointer is process-wide state with no locking.
 */
#include "platform/storage/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Set by setAtomicWriteProbe; while null, probe() does nothing.
AtomicWriteProbe writeProbe = nullptr;

void probe(AtomicWriteStep step, const fs::path& file) {
    if (writeProbe) writeProbe(step, file);
}

// Shared by the writer and the cleaner so both agree on the name; e.g. "/d/prefs.json" gives
// ".prefs.json.tmp-".
std::string temporaryPrefix(const fs::path& file) { return "." + file.filename().string() + ".tmp-"; }

// A null error pointer discards the message; err is taken as given, so callers capture errno
// before any call that could change it.
void setError(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
}

// Closes a descriptor on every path out of a function.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    // Gives up ownership so the caller closes the descriptor itself and the destructor does not
    // close it a second time.
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// Loops because write may accept fewer bytes than asked; an interrupted call is retried, any other
// error returns false with errno set.
bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool fsyncDirectory(const fs::path& dir, std::string* error) {
    // fsync needs an open descriptor of the directory itself to make the rename's directory entry
    // durable.
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0) {
        setError(error, "cannot open the directory to sync it", errno);
        return false;
    }
    if (::fsync(d.fd) != 0 && errno != EINVAL) {  // EINVAL: a file system that cannot sync directories
        setError(error, "cannot sync the directory", errno);
        return false;
    }
    return true;
}

}  // namespace

bool makePrivateDirectories(const fs::path& dir, std::string* error) {
    if (dir.empty()) return true;
    // Walk down from the first missing ancestor so that each directory made here is 0700.
    std::vector<fs::path> missing;
    // Climbs towards the root until an existing ancestor; e.g. for a/b/c with only a existing,
    // missing holds a/b/c then a/b, and the reverse loop makes a/b first.
    for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                setError(error, "not a directory: " + p.filename().string(), ENOTDIR);
                return false;
            }
            break;
        }
        missing.push_back(p);
        // The root is its own parent, so this stops the climb when even the root is not found.
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is tolerated for a directory made elsewhere between the stat and the mkdir; that
        // directory keeps its own mode.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            setError(error, "cannot make the directory " + it->filename().string(), errno);
            return false;
        }
    }
    return true;
}

bool writeFileAtomically(const fs::path& file, std::string_view data, std::string* error) {
    fs::path dir = file.parent_path();
    // A bare file name is written in the working directory.
    if (dir.empty()) dir = ".";
    if (!makePrivateDirectories(dir, error)) return false;

    probe(AtomicWriteStep::Starting, file);
    // mkostemp replaces the six X's in place with a unique suffix, hence the writable,
    // NUL-terminated char buffer.
    std::string pattern = (dir / (temporaryPrefix(file) + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    Fd tmp{::mkostemp(name.data(), O_CLOEXEC)};  // mkostemp makes the file 0600
    if (tmp.fd < 0) {
        setError(error, "cannot make a temporary file", errno);
        return false;
    }
    const char* tmpName = name.data();
    // errno is saved first because close and unlink would overwrite it; from here on every failure
    // removes the temporary file.
    auto fail = [&](const std::string& what) {
        int err = errno;
        if (tmp.fd >= 0) ::close(tmp.release());
        ::unlink(tmpName);
        setError(error, what, err);
        return false;
    };
    if (::fchmod(tmp.fd, 0600) != 0) return fail("cannot set the file mode");
    if (!writeAll(tmp.fd, data)) return fail("cannot write the temporary file");
    // The data is synced before the rename, so the target name never points at unsynced content.
    if (::fsync(tmp.fd) != 0) return fail("cannot sync the temporary file");
    // release() hands the descriptor to close, so fail() and the destructor do not close it again
    // after a close error.
    if (::close(tmp.release()) != 0) return fail("cannot close the temporary file");
    probe(AtomicWriteStep::TemporaryWritten, file);
    // On failure the old file stays as it was and fail() unlinks the temporary.
    if (::rename(tmpName, file.c_str()) != 0) return fail("cannot rename the temporary file");
    probe(AtomicWriteStep::Renamed, file);
    // A directory sync failure returns false even though the new content is already in place.
    return fsyncDirectory(dir, error);
}

void setAtomicWriteProbe(AtomicWriteProbe probe) { writeProbe = probe; }

int removeLeftoverTemporaries(const fs::path& file) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = temporaryPrefix(file);
    constexpr std::size_t kSuffixLength = 6;  // mkostemp's XXXXXX
    DIR* listing = ::opendir(dir.c_str());
    // An unreadable directory counts as nothing removed.
    if (!listing) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        // Only names exactly the prefix plus six characters match, e.g. ".prefs.json.tmp-a1B2c3";
        // other names sharing the prefix are left.
        if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix)) continue;
        struct stat st {};
        // Not following links, fstatat checks the entry itself, so symbolic links and other
        // non-regular entries are skipped.
        if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(::dirfd(listing), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

std::optional<std::string> readWholeFile(const fs::path& file) {
    Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) return std::nullopt;
    struct stat st {};
    // Directories and other non-regular files give nullopt.
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::string out;
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        // Reads until end of file rather than relying on the size reported by fstat.
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

std::optional<fs::path> moveAside(const fs::path& file) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char stamp[32];
    // The stamp has the form YYYYMMDDTHHMMSSZ, in UTC.
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    std::string base = file.string() + ".corrupt-" + stamp;
    // Up to 1000 names are tried: base, then base-1 to base-999; when all are taken the result is
    // nullopt.
    for (int n = 0; n < 1000; ++n) {
        fs::path target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // link + unlink rather than rename: link never replaces an existing file.
        if (::link(file.c_str(), target.c_str()) == 0) {
            // If the original cannot be unlinked, the new link is removed again and the file stays
            // under its own name.
            if (::unlink(file.c_str()) != 0) {
                ::unlink(target.c_str());
                return std::nullopt;
            }
            return target;
        }
        if (errno == EEXIST) continue;
        // File systems without hard links, or a directory in the way: rename when the name is free.
        std::error_code ec;
        // Any existing entry at the target, even a dangling link, moves on to the next suffix,
        // since symlink_status does not follow links.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        // Any rename failure in this fallback ends the search with nullopt.
        if (::rename(file.c_str(), target.c_str()) == 0) return target;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform
