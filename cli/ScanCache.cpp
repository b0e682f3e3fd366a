/*
 * Keeps the last scan's units in a per-user file. CacheFolder names the folder: an absolute
 * XDG_CACHE_HOME plus /kvctl, or else the home folder (HOME, or the password entry when HOME is
 * empty) plus /.cache/kvctl. SaveScanCache creates the folder with mode 0700 and writes one
 * "MAC<TAB>IP" line per unit into a mkostemp temporary beside the file. It then renames that
 * temporary over "units". ScanCachePath builds the same path for readers.
 */
#include "cli/ScanCache.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "wire/DeviceRecord.h"

namespace kvcli {

namespace {

// Every folder of path that is missing, made private to the user as the
// cache's folders should be.
bool MakeFolders(const std::string& path) {
    // Each '/' and the end mark a prefix to create. For "/a/b" it tries "/a", then "/a/b";
    // starting at 1 skips the empty prefix before the root slash.
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string folder = path.substr(0, at);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    // EEXIST is also returned for a plain file of that name, so the last step checks that the path
    // is a folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CacheFolder() {
    // A relative XDG_CACHE_HOME is to be ignored, as if unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/kvctl";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    // A home that is still missing or relative yields "", which callers take as "no cache".
    if (!home || home[0] != '/') return "";
    return std::string(home) + "/.cache/kvctl";
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        // An interrupted write is retried; an error or a zero-byte write fails; a short write
        // loops for the rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

std::string ScanCachePath() {
    const std::string folder = CacheFolder();
    return folder.empty() ? "" : folder + "/units";
}

bool SaveScanCache(const std::vector<FoundUnit>& units) {
    const std::string folder = CacheFolder();
    if (folder.empty() || !MakeFolders(folder)) return false;
    std::string text;
    for (const FoundUnit& u : units)
        text += kv::FormatMac(u.record.macAddress()) + "\t" +
                kv::FormatDottedQuad(u.record.ipAddress()) + "\n";
    // The temporary sits in the same folder, so the rename stays on one file system and replaces
    // "units" in one step.
    std::string temporary = folder + "/.units.XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, text);
    // close is checked because a write error can first show up there.
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), (folder + "/units").c_str()) != 0) {
        // On any failure the temporary is removed, so no .units.* files are left behind.
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace kvcli
