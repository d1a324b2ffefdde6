#pragma once

// The engine services the game uses, each behind a small interface. The
// backends (desktop, headless) install implementations in the Director;
// game code reaches them through pf::Director::get().

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class TexelOpacity;

// Packaged files (read-only, by name relative to the data folder) and the
// app's writable folder.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Whole file into `out`; false (and `out` empty) when it cannot be read.
    // The texture cache reads images on its worker threads while the frame
    // thread reads other files: implementations must allow concurrent calls.
    virtual bool readFile(const std::string& name, std::vector<unsigned char>& out) = 0;
    // At most the first `bytes` of a file (a header), with readFile's rules.
    virtual bool readFileStart(const std::string& name, size_t bytes, std::vector<unsigned char>& out) {
        if (!readFile(name, out)) return false;
        if (out.size() > bytes) out.resize(bytes);
        return true;
    }
    // Path of a packaged file for libraries that open files themselves.
    virtual std::string fullPath(const std::string& name) = 0;
    // The writable folder, always ending with '/'.
    virtual std::string writablePath() = 0;
};

// Sound effects and one background music track. Paths are packaged file
// names ("wave01.wav", "music01.mp3").
class Audio {
public:
    virtual ~Audio() = default;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;
};

// An RGBA8 image in memory, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// How the lines of a multi-line text line up inside its bitmap.
enum class TextAlign { Left, Centre, Right };

// Text widgets: a TrueType string rendered into a bitmap (white fill, black
// outline of `outline` pixels); the renderer tints and places it. "\n"
// starts a new line. An empty string gives true and a 0 x 0 bitmap.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    virtual bool render(const std::string& fontPath, int pointSize, const std::string& utf8,
                        int outline, Bitmap& out) = 0;
    // The same with the lines aligned; left-aligned unless overridden.
    virtual bool renderAligned(const std::string& fontPath, int pointSize, const std::string& utf8,
                               int outline, TextAlign align, Bitmap& out) {
        return render(fontPath, pointSize, utf8, outline, out);
    }
};

// GPU textures made from packaged images, kept by file name. Several
// images may share one GL texture (a page): each is then a rectangle of it.
struct Texture {
    unsigned name = 0;  // GL texture name
    int width = 0;      // pixels of the image
    int height = 0;
    int left = 0;        // the image's first texel column and row in its page
    int top = 0;
    int pageWidth = 0;   // the GL texture's size; 0: the image's own
    int pageHeight = 0;
    int glWidth() const { return pageWidth > 0 ? pageWidth : width; }
    int glHeight() const { return pageHeight > 0 ? pageHeight : height; }
    std::string key;
    bool premultiplied = false;  // colours already multiplied by alpha
    // Which texel rectangles are fully opaque or blank; null when not known
    // (the renderer then blends every quad of it).
    std::shared_ptr<const TexelOpacity> opacity;
};

class TextureCache {
public:
    virtual ~TextureCache() = default;
    // Loads (or finds) the packaged image; nullptr when it cannot be read.
    // Image colours are stored premultiplied by alpha, as the engine's
    // "one, one-minus-source-alpha" blending expects.
    virtual Texture* addImage(const std::string& file) = 0;
    // Starts reading and decoding these packaged images off the frame
    // thread, so that the addImage calls that follow, in any order, only
    // upload them; what addImage returns and logs stays the same. Files of
    // an earlier prefetch that were never added are dropped. Caches that
    // decode nothing ahead ignore it. Textures set aside over a screen change
    // (keepRemovedImages) whose file is not in the list are deleted here.
    // `lasting`: those of the files whose textures outlive the screen (a
    // cache that lets images share textures keeps them apart from the rest).
    virtual void prefetch(const std::vector<std::string>& files, const std::vector<std::string>& lasting = {}) {
        (void)files;
        (void)lasting;
    }
    // A texture from pixels under a key of the caller's choosing, uploaded
    // as given. A key already in use keeps its Texture, with the new pixels.
    virtual Texture* addBitmap(const std::string& key, const Bitmap& bitmap) = 0;
    // A texture from an image file's bytes (a download) under the caller's
    // key, premultiplied as addImage's; nullptr when they do not decode.
    // Caches without a decoder refuse every image.
    virtual Texture* addImageData(const std::string& key, const std::vector<unsigned char>& bytes) {
        (void)key;
        (void)bytes;
        return nullptr;
    }
    virtual void removeTexture(Texture* texture) = 0;
    virtual void removeAll() = 0;
    // A screen change: from keepRemovedImages() on, removeTexture() only sets
    // a packaged image's texture aside, and the next addImage() of the same
    // unchanged file takes it back (the same Texture) instead of reading,
    // decoding and uploading it again. dropKeptImages() deletes what was not
    // taken back and ends the change; the GL context must be the one the
    // textures were made in. forgetKeptImages() is for a context that is
    // gone: it makes no GL call. Caches that keep nothing ignore all three.
    virtual void keepRemovedImages() {}
    virtual void dropKeptImages() {}
    virtual void forgetKeptImages() {}
};

struct HttpResponse {
    bool success = false;
    int status = 0;
    std::string body;
};

// GET requests; completions are delivered on the main thread by poll(),
// which the backend calls once per frame.
class Http {
public:
    using Callback = std::function<void(const std::string& tag, const HttpResponse&)>;
    virtual ~Http() = default;
    virtual void get(const std::string& url, const std::string& tag, Callback done) = 0;
    virtual void poll() = 0;
};

// Native dialogs: a message box, and a one-line text-input box with an
// OK / cancel answer delivered on the main thread.
class Dialogs {
public:
    using InputDone = std::function<void(bool ok, const std::string& text)>;
    virtual ~Dialogs() = default;
    virtual void messageBox(const std::string& message, const std::string& title) = 0;
    virtual void textInput(const std::string& title, const std::string& initial, int maxLength,
                           InputDone done) = 0;
    // Delivers finished answers; the backend calls it once per frame.
    virtual void poll() {}
};

// Keyboard text for an edit box the game draws itself. While started, the
// backend queues what the player types: committed text (UTF-8, as the
// keyboard or the input method delivers it), the input method's text still
// being composed (each event replaces the previous one; empty ends it),
// backspace and return. The game takes the queue once per frame.
struct TextInputEvent {
    enum Kind { Text, Composition, Backspace, Return } kind = Text;
    std::string text;  // Text and Composition
};

class TextInput {
public:
    virtual ~TextInput() = default;
    // Starts taking text for a box at (x, y, w, h), design coordinates with
    // y down (the input method places its candidates near it); a second
    // start moves the box.
    virtual void start(float x, float y, float w, float h);
    // Stops taking text and drops what was not taken.
    virtual void stop();
    bool isActive() const { return m_active; }
    // Backend side: one event; dropped while stopped.
    void push(TextInputEvent event);
    // Game side: the events since the last take, in order.
    std::vector<TextInputEvent> take();

private:
    std::vector<TextInputEvent> m_events;
    bool m_active = false;
};

// Wall clock: Unix seconds and the local calendar.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t now() = 0;
    virtual std::tm localTime(std::int64_t unixSeconds) = 0;
};

// The host's language runtime: call a static void method of a class found by
// path ("com/x/y"), name and signature. `intArg` is passed for "(I)V"
// methods. False when the class or the method is missing.
class HostRuntime {
public:
    virtual ~HostRuntime() = default;
    virtual bool callStaticVoid(const std::string& classPath, const std::string& method,
                                const std::string& signature, const int* intArg) = 0;
};

// Opens a web page or store page outside the game.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void openUrl(const std::string& url) = 0;
};

}  // namespace pf
