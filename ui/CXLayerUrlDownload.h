#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct _MyBitmap;

// The promotion picture: fetched from the server's data folder, checked,
// kept in the writable folder and made a texture of its own. Everything the
// server sends is treated as hostile: a name that is not a plain file name
// is never asked for, an answer that is too big or not a PNG of a sane size
// is never written, and the stored copy replaces an older one whole.
class CXLayerUrlDownload {
public:
    static constexpr std::size_t kMaxNameLength = 64;
    static constexpr std::size_t kMaxPictureBytes = 512u * 1024u;
    static constexpr int kMaxPictureSide = 512;  // pixels, either side
    static constexpr const char* kTag = "adv picture";

    // The bitmap (owned by the receiver, free with CXTextureLoader::FreeMyBitmap),
    // or null when the download failed; the reason is already logged.
    using Done = std::function<void(_MyBitmap*)>;

    // A store package's last component: letters, digits, '_' and '.', at
    // most kMaxNameLength long, not empty.
    static bool IsPackageToken(const std::string& text);
    // One file name inside a folder: printable ASCII, no separator, no
    // "..", not starting with '.', at most kMaxNameLength long, not empty.
    static bool IsPlainFileName(const std::string& name);
    // The PNG signature, then an IHDR chunk with both sides 1..kMaxPictureSide,
    // and chunks that each fit inside the bytes up to an IEND chunk.
    static bool IsSanePng(const std::vector<unsigned char>& bytes, int* width, int* height);

    // Fetches folderUrl + name + ".png" (folderUrl ends with '/'); done runs
    // on a later frame's poll with the bitmap or null. A refused name logs
    // one line, sends nothing and calls done(nullptr) at once.
    static void Load(const std::string& folderUrl, const std::string& name, Done done);
    // Checks an answer's bytes, stores them as name + ".png" in the writable
    // folder and makes the texture; null (with one log line) on any failure.
    static _MyBitmap* Accept(const std::string& name, const std::vector<unsigned char>& bytes);
};
