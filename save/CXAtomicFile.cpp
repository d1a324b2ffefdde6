/*
 * Writes the bytes to a temporary file beside the target, syncs and closes it, then renames it
 * over the target. A step that fails up to and including the rename goes through fail, which
 * cleans up and builds the message, so the target is untouched until the rename succeeds. The
 * create, write, sync and rename steps first ask injected, whose setting stays in force until it
 * is set again.
 */
#include "save/CXAtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace CXAtomicFile {

namespace {

constexpr const char* kTempSuffix = ".tmp";

int g_failingStep = ID_STEP_NONE;

// errno for an injected failure at `step`, or 0 when the step runs normally.
int injected(int step) {
    if (g_failingStep != step) return 0;
    return step == ID_STEP_WRITE ? ENOSPC : EIO;
}

// Writes all bytes, retrying short writes and interrupted calls.
bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    if (int error = injected(ID_STEP_WRITE)) {
        // A full disk takes part of the bytes before it refuses the rest.
        (void)!::write(fd, data, size / 2);
        // Set after the partial write, which may itself change errno.
        errno = error;
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            // A signal arrived before any byte was taken, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFile(int fd) {
    if (int error = injected(ID_STEP_SYNC)) {
        errno = error;
        return false;
    }
    return ::fsync(fd) == 0;
}

// The rename is durable only once the folder's entry is on the disk too.
void syncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened, so a folder that cannot be opened does not turn the write
    // into a failure.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool fail(const char* step, const std::string& temp, int fd, std::string& error) {
    // Taken first because close and unlink can overwrite errno.
    const int reason = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    char text[160];
    std::snprintf(text, sizeof text, "%s failed (%s)", step, std::strerror(reason));
    error = text;
    return false;
}

}  // namespace

bool Write(const std::string& path, const unsigned char* data, std::size_t size, std::string& error) {
    const std::string temp = path + kTempSuffix;
    int fd = -1;
    if (int injectedError = injected(ID_STEP_OPEN))
        errno = injectedError;
    else
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create", temp, fd, error);
    if (!writeAll(fd, data, size)) return fail("write", temp, fd, error);
    // The bytes must reach the disk before the rename, or a crash could leave the final name on a
    // file with missing content.
    if (!syncFile(fd)) return fail("sync", temp, fd, error);
    const int closed = ::close(fd);
    // Keeps fail from closing the descriptor a second time; its number may by then belong to
    // another open file.
    fd = -1;
    if (closed != 0) return fail("close", temp, fd, error);
    if (int injectedError = injected(ID_STEP_RENAME)) {
        errno = injectedError;
        return fail("rename", temp, fd, error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename", temp, fd, error);
    syncFolder(path);
    return true;
}

bool RemoveLeftover(const std::string& path) {
    return ::unlink((path + kTempSuffix).c_str()) == 0;
}

void SetFailingStep(int step) { g_failingStep = step; }

}  // namespace CXAtomicFile
