/*
 * Puts together the set of services a program runs on, one for the desktop and one for headless
 * runs. Both build the file system first and hand it by reference to the services that load from
 * it. The returned Services owns every object made here.
 */
#include <memory>

#include "platform/Backend.h"
#include "platform/services/Clocks.h"
#include "platform/services/CurlHttp.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/DirFileSystem.h"
#include "platform/services/GlTextureCache.h"
#include "platform/services/Recording.h"
#include "platform/services/SdlMixerAudio.h"
#include "platform/services/TtfTextRasterizer.h"

namespace pf {

Services makeDefaultServices(const std::string& dataDir, const std::string& saveDir, unsigned decodeThreads) {
    Services s;
    // Must come before the services that take *s.files. Their reference outlasts the return, as
    // moving a unique_ptr leaves the object where it is.
    s.files = std::make_unique<DirFileSystem>(dataDir, saveDir);
    s.audio = std::make_unique<SdlMixerAudio>(*s.files);
    s.text = std::make_unique<TtfTextRasterizer>(*s.files);
    s.textures = std::make_unique<GlTextureCache>(*s.files, decodeThreads);
    s.http = std::make_unique<CurlHttp>();
    s.dialogs = std::make_unique<DesktopDialogs>();
    s.clock = std::make_unique<SystemClock>();
    s.host = std::make_unique<LoggingHostRuntime>();
    s.urls = std::make_unique<SdlUrlOpener>();
    s.textInput = std::make_unique<SdlTextInput>();
    return s;
}

Services makeHeadlessServices(const std::string& dataDir, const std::string& saveDir,
                              std::optional<std::int64_t> clockStart, unsigned decodeThreads) {
    Services s;
    s.files = std::make_unique<DirFileSystem>(dataDir, saveDir);
    s.audio = std::make_unique<RecordingAudio>();
    s.text = std::make_unique<TtfTextRasterizer>(*s.files);
    s.textures = std::make_unique<GlTextureCache>(*s.files, decodeThreads);
    s.http = std::make_unique<CurlHttp>();
    s.dialogs = std::make_unique<RecordingDialogs>();
    // Only an empty optional selects the machine's clock; a start of 0 is a valid time and gives a
    // TestClock standing at 0.
    if (clockStart)
        s.clock = std::make_unique<TestClock>(*clockStart);
    else
        s.clock = std::make_unique<SystemClock>();
    s.host = std::make_unique<RecordingHostRuntime>();
    s.urls = std::make_unique<RecordingUrlOpener>();
    s.textInput = std::make_unique<RecordingTextInput>();
    return s;
}

}  // namespace pf
