/*
 * Keeps one process-wide table from style name to a cairo face backed by a FreeType face. Loading
 * has to come before lookups, and release after the last drawing that uses a face. Lookups take no
 * lock and only read the table, so it must not change while other threads draw.
 */
#include "tools/assetgen/Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <vector>

#include "platform/Log.h"

namespace assetgen {

namespace {

struct Style {
    const char* name;
    std::vector<const char*> candidates;  // first existing file wins
};

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const char* const kNanum = "/usr/share/fonts/truetype/nanum/";

const std::vector<Style>& styles() {
    static const std::vector<Style> table = {
        {"bold", {"DejaVuSans-Bold.ttf", "NanumGothicBold.ttf"}},
        {"regular", {"DejaVuSans.ttf", "NanumGothic.ttf"}},
        {"round", {"NanumSquareRoundB.ttf", "DejaVuSans-Bold.ttf"}},
        {"hangul", {"NanumGothicBold.ttf", "NanumBarunGothicBold.ttf"}},
    };
    return table;
}

struct Loaded {
    std::string path;
    cairo_font_face_t* face = nullptr;
};

FT_Library g_library = nullptr;
std::map<std::string, Loaded> g_faces;
// Cairo identifies the user data by this variable's address; its content is not used.
cairo_user_data_key_t g_faceKey;

void doneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

// Tries the folders in order and returns an empty string when neither has the file.
std::string findFile(const char* file) {
    for (const char* dir : {kDejaVu, kNanum}) {
        const std::string p = std::string(dir) + file;
        if (std::filesystem::exists(p)) return p;
    }
    return {};
}

}  // namespace

bool Fonts::load() {
    if (!g_library && FT_Init_FreeType(&g_library) != 0) {
        pf::log("Error assetgen: FreeType did not start");
        return false;
    }
    bool all = true;
    for (const Style& s : styles()) {
        std::string path;
        for (const char* c : s.candidates) {
            path = findFile(c);
            if (!path.empty()) break;
        }
        FT_Face ft = nullptr;
        if (path.empty() || FT_New_Face(g_library, path.c_str(), 0, &ft) != 0) {
            pf::log("Error assetgen: no font file for style %s", s.name);
            // Carries on after a missing style, so one run reports all of them and the styles that
            // did load stay usable.
            all = false;
            continue;
        }
        cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ft, 0);
        // Cairo does not own the FT_Face it is given. Tying it to the cairo face frees it when
        // cairo drops the last reference, which can be later than our own destroy call.
        cairo_font_face_set_user_data(face, &g_faceKey, ft, doneFace);
        g_faces[s.name] = {path, face};
    }
    return all;
}

void Fonts::release() {
    for (auto& [name, loaded] : g_faces) cairo_font_face_destroy(loaded.face);
    g_faces.clear();
    // Cairo's caches may still hold faces, and dropping them can run doneFace. That must happen
    // while the FreeType library is alive, so the library goes last.
    cairo_debug_reset_static_data();
    if (g_library) FT_Done_FreeType(g_library);
    g_library = nullptr;
}

cairo_font_face_t* Fonts::face(const std::string& style) {
    auto it = g_faces.find(style);
    if (it == g_faces.end()) it = g_faces.find("bold");
    // Null when "bold" is not loaded either.
    return it == g_faces.end() ? nullptr : it->second.face;
}

// Does not fall back to "bold" as face() does: a style that was not loaded gives an empty path.
std::string Fonts::path(const std::string& style) {
    auto it = g_faces.find(style);
    return it == g_faces.end() ? std::string() : it->second.path;
}

}  // namespace assetgen
