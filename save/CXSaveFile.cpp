#include "save/CXSaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Director.h"
#include "platform/Log.h"

namespace CXSaveFile {

namespace {

// Bytes 0 to 7 of every save file carry no meaning.
constexpr std::size_t kReservedBytes = 8;
constexpr const char* kTempSuffix = ".tmp";

int g_failingStep = ID_STEP_NONE;

// errno for an injected failure at `step`, or 0 when the step runs normally.
int injected(int step) {
    if (g_failingStep != step) return 0;
    return step == ID_STEP_WRITE ? ENOSPC : EIO;
}

std::string folder() { return pf::Director::get().files().writablePath(); }

// Writes all bytes, retrying short writes and interrupted calls.
bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    if (int error = injected(ID_STEP_WRITE)) {
        // A full disk takes part of the bytes before it refuses the rest.
        (void)!::write(fd, data, size / 2);
        errno = error;
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool fail(const std::string& name, const char* step, const std::string& temp, int fd) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    pf::log("Error CXFileBase::OnSave %s: %s failed (%s)", name.c_str(), step, std::strerror(error));
    return false;
}

}  // namespace

bool Read(const std::string& name, unsigned char* image, std::size_t size) {
    const std::string path = folder() + name;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<unsigned char> bytes(size);
    const std::size_t n = std::fread(bytes.data(), 1, size, file);
    std::fclose(file);
    if (n > kReservedBytes) std::copy(bytes.begin() + kReservedBytes, bytes.begin() + n, image + kReservedBytes);
    return true;
}

bool Write(const std::string& name, const unsigned char* data, std::size_t size) {
    const std::string dir = folder();
    const std::string path = dir + name;
    const std::string temp = path + kTempSuffix;

    int fd = -1;
    if (int error = injected(ID_STEP_OPEN))
        errno = error;
    else
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(name, "create", temp, fd);
    if (!writeAll(fd, data, size)) return fail(name, "write", temp, fd);
    if (!syncFile(fd)) return fail(name, "sync", temp, fd);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(name, "close", temp, fd);
    if (int error = injected(ID_STEP_RENAME)) {
        errno = error;
        return fail(name, "rename", temp, fd);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(name, "rename", temp, fd);
    syncFolder(dir);
    return true;
}

void SetFailingStep(int step) { g_failingStep = step; }

}  // namespace CXSaveFile
