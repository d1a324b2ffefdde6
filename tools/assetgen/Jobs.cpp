/*
 * Gathers the jobs that produce the game's art and sound files. A job pairs a label, a stamp text
 * made from its inputs, its output names and a function that writes them into a given folder.
 * Collecting reads and checks the recipes, while drawing, synthesis and encoding wait for that
 * function, which holds its own copy or shared pointer of what it needs and can run after
 * collection ends. Fonts must be loaded before collecting, because their paths go into the stamps.
 */
#include "tools/assetgen/Jobs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/Log.h"
#include "tools/assetgen/Effects.h"
#include "tools/assetgen/Files.h"
#include "tools/assetgen/FontSheet.h"
#include "tools/assetgen/ImageSheet.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Mp3.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/SpriteSheet.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr int kEffectCount = 54;      // wave01 .. wave54
constexpr int kMusicCount = 6;        // music01 .. music06
constexpr int kMusicKbps = 128;
constexpr double kMinMusicSeconds = 20;
const char* const kSystemFont = "fonts/arial-rmtb.ttf";  // the name the text widget is created with
const char* const kSystemFontSource = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

// Comments in the JSON are accepted. Failures are logged here, so callers just pass the false on.
bool readJson(const std::string& path, Json& out) {
    std::string text;
    if (!readText(path, text)) {
        pf::log("Error assetgen: cannot read %s", path.c_str());
        return false;
    }
    out = Json::parse(text, nullptr, false, true);
    if (out.is_discarded()) {
        pf::log("Error assetgen: %s is not valid JSON", path.c_str());
        return false;
    }
    return true;
}

// A missing folder gives an empty list, not an error. Sorting makes the order independent of the
// file system.
std::vector<std::string> jsonFiles(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Uses the paths, not the font contents: the stamp changes when a style resolves to another file,
// but not when a file is replaced under the same name.
std::string fontStamp() {
    std::string s;
    for (const char* style : {"bold", "regular", "round", "hangul"}) s += Fonts::path(style) + ";";
    return s;
}

bool spriteJobs(const std::string& assets, std::vector<Job>& jobs) {
    bool ok = true;
    for (const std::string& path : jsonFiles(assets + "/manifest")) {
        auto sheet = std::make_shared<SheetDef>();
        if (!loadSheet(path, *sheet)) {
            ok = false;
            continue;
        }
        // The cost rises by 1 per 8 pictures, so a sheet of 40 costs 6. The font paths are in the
        // stamp because a picture may contain lettering.
        jobs.push_back({"sprite " + sheet->file, sheet->recipe + fontStamp(),
                        {sheet->file + ".png", sheet->file + ".sdf"},
                        [sheet](const std::string& out) { return buildSheet(*sheet, out); },
                        1 + static_cast<int>(sheet->pictures.size() / 8)});
    }
    return ok;
}

bool fontJobs(const std::string& assets, std::vector<Job>& jobs) {
    Json fonts;
    if (!readJson(assets + "/fonts/fonts.json", fonts)) return false;
    const Json layout = fonts.value("layout", Json::object());
    const std::string definitionFile = fonts.value("definition", std::string("ui_font01"));
    // The definition depends on the layout alone, so its stamp leaves out looks and font files,
    // and restyling a font does not touch it.
    jobs.push_back({"font definition", layout.dump(), {definitionFile + ".sdf"},
                    [layout, definitionFile](const std::string& out) {
                        const std::vector<std::uint8_t> bytes = encodeSdf(fontDefinition(layout));
                        // An empty encoding counts as a failure, and no file is written for it.
                        return !bytes.empty() && writeFile(out + "/" + definitionFile + ".sdf", bytes);
                    }});
    for (const Json& look : fonts.value("fonts", Json::array())) {
        const std::string file = look.value("file", std::string());
        // The layout is part of each font's stamp because a changed cell, baseline or glyph order
        // alters all the sheets.
        jobs.push_back({"font " + file, layout.dump() + look.dump() + fontStamp(), {file + ".png"},
                        [layout, look](const std::string& out) { return buildFontSheet(layout, look, out); }});
    }
    return true;
}

bool effectJobs(const std::string& assets, std::vector<Job>& jobs) {
    Json sounds;
    if (!readJson(assets + "/sounds/effects.json", sounds)) return false;
    const int rate = sounds.value("rate", 22050);
    const Json effects = sounds.value("effects", Json::array());
    // The count must match exactly because position decides the file name: entry 0 becomes
    // wave01.wav, and a dropped entry would renumber all later sounds. It also keeps the indexing
    // below within the array.
    if (static_cast<int>(effects.size()) != kEffectCount) {
        pf::log("Error assetgen: effects.json lists %d effects, the game plays %d", static_cast<int>(effects.size()),
                kEffectCount);
        return false;
    }
    for (int id = 0; id < kEffectCount; ++id) {
        char file[32];
        std::snprintf(file, sizeof file, "wave%02d.wav", id + 1);
        const Json effect = effects[id];
        // The rate sits outside the effect's own object, so it is added to the stamp separately;
        // otherwise changing it would go unnoticed.
        jobs.push_back({std::string("effect ") + file, effect.dump() + std::to_string(rate), {file},
                        [effect, rate, id, name = std::string(file)](const std::string& out) {
                            // The seed comes from the effect's number, not from the order jobs run
                            // in, so building one effect alone uses the same seed as a full build.
                            const auto samples = synthEffect(effect, rate, static_cast<unsigned>(id + 1));
                            return writeFile(out + "/" + name, wavBytes(toPcm16(samples), rate));
                        }});
    }
    return true;
}

bool musicJobs(const std::string& assets, std::vector<Job>& jobs) {
    bool ok = true;
    for (int i = 1; i <= kMusicCount; ++i) {
        char base[32];
        std::snprintf(base, sizeof base, "music%02d", i);
        Json track;
        // Tracks are looked up by fixed number, not by listing the folder, so a missing one is an
        // error. The remaining tracks are still queued.
        if (!readJson(assets + "/music/" + base + ".json", track)) {
            ok = false;
            continue;
        }
        const std::string file = std::string(base) + ".mp3";
        // The flat cost of 20 puts music ahead of most other work; a sprite sheet needs 152
        // pictures to match it.
        jobs.push_back({"music " + file, track.dump(), {file},
                        [track, file](const std::string& out) {
                            Track t;
                            if (!composeTrack(track, t)) return false;
                            const double seconds = static_cast<double>(t.samples.size()) / t.rate;
                            // A short track gets a warning but is still encoded and written.
                            if (seconds < kMinMusicSeconds)
                                pf::log("Warning assetgen: %s lasts only %.1f s", file.c_str(), seconds);
                            const auto mp3 = encodeMp3(toPcm16(t.samples), t.rate, kMusicKbps);
                            return !mp3.empty() && writeFile(out + "/" + file, mp3);
                        },
                        20});
    }
    return ok;
}

// Copies an installed font under the name the game asks for. The stamp includes a hash of the
// contents, so an updated font changes it even though the path stays the same. If the source
// cannot be read, the job is queued all the same and reports the failure when it runs.
void systemFontJob(std::vector<Job>& jobs) {
    std::vector<std::uint8_t> bytes;
    Hash h;
    if (readFile(kSystemFontSource, bytes)) h.add(bytes);
    jobs.push_back({"system font", std::string(kSystemFontSource) + h.hex(), {kSystemFont},
                    [](const std::string& out) {
                        std::vector<std::uint8_t> font;
                        if (!readFile(kSystemFontSource, font)) {
                            pf::log("Error assetgen: cannot read %s", kSystemFontSource);
                            return false;
                        }
                        std::error_code ec;
                        // The target name contains a folder, which must exist before writeFile can
                        // open its temporary file. The error code is ignored because writeFile
                        // then fails and logs.
                        fs::create_directories(fs::path(out) / fs::path(kSystemFont).parent_path(), ec);
                        return writeFile(out + "/" + kSystemFont, font);
                    }});
}

}  // namespace

bool collectJobs(const std::string& assetsDir, std::vector<Job>& jobs) {
    jobs.clear();
    bool ok = spriteJobs(assetsDir, jobs);
    // The call stands left of && so that it runs even after an earlier failure. One pass thus
    // reports the problems of all groups, and `jobs` holds whatever could be collected even when
    // the result is false.
    ok = imageJobs(assetsDir, jobs) && ok;
    ok = fontJobs(assetsDir, jobs) && ok;
    ok = effectJobs(assetsDir, jobs) && ok;
    ok = musicJobs(assetsDir, jobs) && ok;
    systemFontJob(jobs);
    // Puts the costliest jobs first, so that long ones are not left until the end when the list is
    // worked through in order. The stable sort keeps jobs of equal cost in the order they were
    // collected, so the list is repeatable.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });
    return ok;
}

}  // namespace assetgen
