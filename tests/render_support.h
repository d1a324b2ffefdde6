/*
 * Lets renderer tests run on files, textures and log lines held in memory. A test describes a
 * sprite with the Sdf structs, SdfWriter turns them into bytes, and MemoryFiles serves those bytes
 * by name. ScopedServices hands the file system and texture cache to the Director, where the code
 * under test finds them. It also owns them, so raw pointers a test keeps are good only while it
 * lives.
 */
#pragma once

// Shared helpers of the renderer's tests: in-memory packaged files, a texture
// cache without GL, captured log lines and a writer of ".sdf" bytes.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Director.h"
#include "platform/Log.h"

namespace rtest {

// Packaged files held in memory.
class MemoryFiles : public pf::FileSystem {
public:
    std::map<std::string, std::vector<unsigned char>> files;
    bool readFile(const std::string& name, std::vector<unsigned char>& out) override {
        auto found = files.find(name);
        // The output is replaced on failure too, so a caller that reuses its buffer finds it empty
        // and not filled with the previous file.
        out = found != files.end() ? found->second : std::vector<unsigned char>{};
        return found != files.end();
    }
    std::string fullPath(const std::string& name) override { return name; }
    std::string writablePath() override { return "/tmp/"; }
};

// Textures as records only: enough for the loader's bookkeeping.
class FakeTextures : public pf::TextureCache {
public:
    // Owns the textures by key. A pointer handed out stays valid until its entry is removed,
    // however many others are added.
    std::map<std::string, std::unique_ptr<pf::Texture>> live;
    std::vector<std::string> missing;  // names addImage refuses
    std::vector<std::string> removed;  // keys, in removal order
    pf::Texture* addImage(const std::string& file) override {
        // Refusal comes before the lookup, so a name listed here fails even when its texture is
        // already live.
        for (const std::string& m : missing)
            if (m == file) return nullptr;
        return add(file, 64, 32);
    }
    pf::Texture* addBitmap(const std::string& key, const pf::Bitmap& bitmap) override {
        return add(key, bitmap.width, bitmap.height);
    }
    void removeTexture(pf::Texture* texture) override {
        for (auto it = live.begin(); it != live.end(); ++it) {
            if (it->second.get() != texture) continue;
            // The key is copied before the erase destroys it, and the loop ends at once because
            // the iterator is no longer valid. A pointer that is not in the map is ignored and
            // leaves no record.
            removed.push_back(it->first);
            live.erase(it);
            return;
        }
    }
    // Not noted in removed, which records single removals.
    void removeAll() override { live.clear(); }

private:
    pf::Texture* add(const std::string& key, int w, int h) {
        // One texture per key: a repeated add returns the first one and keeps its size. The lookup
        // inserts the empty slot before size() is taken, so the first texture is named 1, not 0.
        auto& slot = live[key];
        if (!slot) {
            slot = std::make_unique<pf::Texture>();
            slot->key = key;
            slot->name = static_cast<unsigned>(live.size());
            slot->width = w;
            slot->height = h;
        }
        return slot.get();
    }
};

// Installs files and textures in the Director for one test and takes them
// out again.
class ScopedServices {
public:
    ScopedServices(std::unique_ptr<pf::FileSystem> files, std::unique_ptr<pf::TextureCache> textures,
                   std::unique_ptr<pf::TextRasterizer> text = nullptr) {
        // Whatever services were installed before are replaced, not remembered; after the
        // destructor the Director has none of the three.
        pf::Services& s = pf::Director::get().services();
        s.files = std::move(files);
        s.textures = std::move(textures);
        s.text = std::move(text);
    }
    ~ScopedServices() {
        pf::Services& s = pf::Director::get().services();
        s.text.reset();
        s.textures.reset();
        s.files.reset();
    }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this, so the object must not be copied and must remove the sink before it
        // dies. The destructor sets none, it does not bring back an earlier one.
        pf::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { pf::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines) n += l == line ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

// ".sdf" records as the editor writes them.
struct SdfModule {
    // Edges of the source rectangle, not a size: 32 to 64 is 32 pixels wide.
    int left = 0, top = 0, right = 0, bottom = 0;
    int offsetX = 0, offsetY = 0;
    int angle = 0, lean = 0, mirrorY = 0, mirrorX = 0, colour = 0, scale = 0;
};

struct SdfFrame {
    int offsetX = 0, offsetY = 0;
    int start = 0, end = -1;  // -1: start + modules.size()
    int shear = 0, flip = 0, angle = 0;
    int boxLeft = 0, shiftX = 0, boxTop = 0, shiftY = 0, boxRight = 0, scale = 0, boxBottom = 0, reserved = 0;
    std::vector<SdfModule> modules;
};

struct SdfAnimation {
    std::vector<SdfFrame> frames;
    int delay = 0;
    // Allows a count that disagrees with the frames written; zero is written as it stands.
    int declaredFrames = -1;  // -1: frames.size()
};

class SdfWriter {
public:
    std::vector<unsigned char> bytes;

    // Header 20 bytes, animation 48, frame 76, module 76, then 24 bytes for each animation at the
    // end. One animation with one frame and one module therefore takes 20 + 48 + 76 + 76 + 24 =
    // 244 bytes. The counts come from the vectors unless overridden, so a test can declare more or
    // fewer records than follow.
    static std::vector<unsigned char> Build(const std::vector<SdfAnimation>& animations, int scale = 100,
                                            std::optional<int> declaredCount = std::nullopt) {
        SdfWriter w;
        w.pad(1);
        w.put(declaredCount.value_or(static_cast<int>(animations.size())));
        w.pad(8);
        w.put(scale);
        w.pad(3);
        for (const SdfAnimation& a : animations) {
            w.pad(16);
            w.put(a.declaredFrames >= 0 ? a.declaredFrames : static_cast<int>(a.frames.size()));
            w.pad(28);
            for (const SdfFrame& f : a.frames) {
                w.pad(16);
                // With start 3 and two modules the end written is 5. A negative end cannot be
                // written through this struct, as it asks for the derived value.
                const int end = f.end >= 0 ? f.end : f.start + static_cast<int>(f.modules.size());
                for (int v : {f.offsetX, f.offsetY, f.start, end, f.shear, f.flip, f.angle, f.boxLeft, f.shiftX,
                              f.boxTop, f.shiftY, f.boxRight, f.scale, f.boxBottom, f.reserved})
                    w.put(v);
                for (const SdfModule& m : f.modules) {
                    for (int v : {m.left, m.top, m.right, m.bottom, m.offsetX, m.offsetY, m.angle, m.lean, m.mirrorY,
                                  m.mirrorX, m.colour})
                        w.put(v);
                    w.pad(20);
                    w.put(m.scale);
                    w.pad(8);
                }
            }
        }
        // Delays follow in a second pass, after the frames of all animations.
        for (const SdfAnimation& a : animations) {
            w.pad(20);
            w.put(a.delay);
        }
        return w.bytes;
    }

    void put(int v) {
        // Lowest byte first, whatever the machine: 3128 is 0xC38 and becomes 38 0C 00 00. The
        // unsigned copy makes the shifts well defined for negative values.
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
    // Filler the reader must skip: a value that would show if it were read.
    void pad(int n) { bytes.insert(bytes.end(), static_cast<size_t>(n), 0x5a); }
};

}  // namespace rtest
