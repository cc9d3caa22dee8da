/*
 * Reads and replaces whole files through POSIX calls, reporting failure as an empty result or
 * false plus an optional message. A write goes to a ".tmp" neighbour first, may link the old file
 * to its ".bak" name, and ends with a rename over the target. One process-wide flag decides
 * whether writes wait for the disk.
 */
#include "engine/core/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace engine::file {
namespace {

bool g_durable = true;

// The error code comes in as a value because other calls may overwrite errno. A null `error` means
// the caller wants no message.
void SetError(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
}

}  // namespace

std::optional<std::string> ReadAll(const std::filesystem::path& path, std::size_t maxBytes,
                                   std::string* error) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        SetError(error, "cannot open", errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        SetError(error, "cannot inspect", errno);
        ::close(fd);
        return std::nullopt;
    }
    // The check is made on the open descriptor, not on the path, so the thing inspected is the
    // thing read even if the path is replaced meanwhile.
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    // Refuses by reported size before any content is read; a file of exactly maxBytes passes.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        if (error) {
            *error = std::to_string(st.st_size) + " bytes, more than the " +
                     std::to_string(maxBytes) + " allowed";
        }
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    // Reads to the end of the file instead of trusting st_size, which may be out of date. A file
    // of 40000 bytes arrives at best as 16384, 16384 and 7232, then 0 ends the loop.
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot read", errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > maxBytes) {  // the file grew while we read it
            if (error) *error = "more than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return out;
}

std::filesystem::path BackupOf(const std::filesystem::path& path) {
    return path.string() + ".bak";
}

bool CreatePrivateFolders(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    // Parents come first: with just /a present, /a/b/c makes b and then c. The recursion stops at
    // an existing folder, at a root that is its own parent, or at a bare relative name without a
    // parent.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (!CreatePrivateFolders(folder.parent_path(), error)) return false;
    }
    if (::mkdir(folder.c_str(), PRIVATE_FOLDER_MODE) != 0 && errno != EEXIST) {
        SetError(error, "cannot create " + folder.string(), errno);
        return false;
    }
    return true;
}

bool WriteAtomic(const std::filesystem::path& path, std::string_view data, std::string* error,
                 Keep keep) {
    auto fail = [&](const std::string& what) {
        SetError(error, what, errno);
        return false;
    };
    if (path.has_parent_path() && !CreatePrivateFolders(path.parent_path(), error)) return false;
    const std::string tmp = path.string() + ".tmp";
    ::unlink(tmp.c_str());  // a left-over of a killed write, or a FIFO planted there
    // O_EXCL fails if the name has come back since the unlink. The data therefore goes into a file
    // created here, which matters for privacy too, as the mode applies only on creation.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC,
                          PRIVATE_FILE_MODE);
    if (fd < 0) return fail("cannot create " + tmp);
    size_t written = 0;
    // write may take fewer bytes than offered, so the rest is offered again. Empty data skips the
    // loop and yields an empty file.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kept because close and unlink may change errno, which `fail` reads for its message.
            const int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = err;
            return fail("cannot write " + tmp);
        }
        written += static_cast<size_t>(n);
    }
    // The content must reach the disk before the rename; otherwise a power cut could leave the
    // final name on data that was not yet stored.
    if ((g_durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return fail("cannot flush " + tmp);
    }
    if (keep == Keep::Previous) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // The old generation gets a second name before the new one takes the first: at
            // no moment is there no whole file under `path`.
            const std::string bak = BackupOf(path).string();
            // link refuses an existing name, so the old file is linked to a spare name and renamed
            // over the former backup. With v2 at `path`, v1 in ".bak" and v3 in ".tmp", this step
            // puts v2 in ".bak" and the rename below puts v3 at `path`. A failed backup does not
            // stop the write.
            const std::string bakTmp = bak + ".tmp";
            ::unlink(bakTmp.c_str());
            if (::link(path.c_str(), bakTmp.c_str()) == 0) {
                ::rename(bakTmp.c_str(), bak.c_str());
            }
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return fail("cannot rename " + tmp + " to " + path.string());
    }
    // Make the rename itself durable.
    if (g_durable && path.has_parent_path()) {
        // A folder that cannot be opened or synced does not fail the write: the new file is
        // already in place.
        const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

void SetDurableWrites(bool durable) { g_durable = durable; }

bool DurableWrites() { return g_durable; }

bool Exists(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path target = path.string() + ".corrupt-" + stamp;
    // rename would silently replace an existing file, so a free name is sought first. A second
    // move of the same path within one second gets "-1".
    for (int n = 1; Exists(target); ++n) {
        target = path.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) return std::nullopt;
    return target;
}

}  // namespace engine::file
