#pragma once

#include <cstddef>
#include <string>

// Whole-file access to the save files in the engine's writable folder.
namespace CXSaveFile {

// Reads up to `size` bytes of the file `name` and copies the bytes from
// offset 8 on over `image` (the first 8 bytes of every save file are
// reserved and never taken). False, with `image` untouched, when the file
// cannot be opened.
bool Read(const std::string& name, unsigned char* image, std::size_t size);

// Replaces the file `name` with `size` bytes so that it is always either the
// old file or the new one: the bytes go to a temporary file in the same
// folder, which is flushed to the disk and renamed over the old file; then
// the folder itself is flushed. On failure the old file stays as it was, the
// temporary file is removed and one line is logged.
bool Write(const std::string& name, const unsigned char* data, std::size_t size);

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

}  // namespace CXSaveFile
