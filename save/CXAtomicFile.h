#pragma once

#include <cstddef>
#include <string>

// Replacing a whole file so that it is always either the old file or the
// new one, through a crash or a full disk. The save files and the desktop
// host's device id are written this way.
namespace CXAtomicFile {

// Writes `size` bytes as the file `path`: the bytes go to "<path>.tmp" in
// the same folder, which is flushed to the disk and renamed over the old
// file; then the folder itself is flushed. On failure the old file stays as
// it was, the temporary file is removed, and `error` says which step failed
// and why ("rename failed (Input/output error)"). Nothing is logged: the
// caller names the file in its one line.
bool Write(const std::string& path, const unsigned char* data, std::size_t size, std::string& error);

// Removes the "<path>.tmp" a write cut short by a crash or a kill left
// behind; the file `path` itself is then still the old one. True when there
// was one.
bool RemoveLeftover(const std::string& path);

// Fault injection for tests: the step of the next writes that fails as if
// the disk refused it (ID_STEP_NONE for normal operation).
enum {
    ID_STEP_NONE,
    ID_STEP_OPEN,    // the temporary file cannot be created
    ID_STEP_WRITE,   // the disk fills up halfway through the bytes
    ID_STEP_SYNC,    // the flush to the disk fails
    ID_STEP_RENAME,  // the old file cannot be replaced
};
void SetFailingStep(int step);

}  // namespace CXAtomicFile
