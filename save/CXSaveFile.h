#pragma once

#include <cstddef>
#include <string>

// Whole-file access to the save files in the engine's writable folder.
namespace CXSaveFile {

// Reads up to `size` bytes of the file `name` and copies the bytes from
// offset 8 on over `image` (the first 8 bytes of every save file are
// reserved and never taken). False, with `image` untouched, when the file
// cannot be opened. A temporary file that a write cut short by a crash left
// beside it is removed first (one log line).
bool Read(const std::string& name, unsigned char* image, std::size_t size);

// Replaces the file `name` with `size` bytes so that it is always either the
// old file or the new one (CXAtomicFile::Write). On failure the old file
// stays as it was, no temporary file remains and one line is logged.
bool Write(const std::string& name, const unsigned char* data, std::size_t size);

}  // namespace CXSaveFile
