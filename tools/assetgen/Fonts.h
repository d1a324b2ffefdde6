#pragma once

#include <cairo.h>

#include <map>
#include <string>

namespace assetgen {

// The TrueType faces the art is lettered with, loaded once from the system's
// font folders and shared by every drawing thread (cairo locks them).
class Fonts {
public:
    static bool load();     // false (logged) when no face of a style is found
    static void release();  // at exit

    // A face by style name ("bold", "regular", "round", "hangul"); "bold" for unknown names.
    static cairo_font_face_t* face(const std::string& style);

    // The file a style was loaded from (recipe stamps include it).
    static std::string path(const std::string& style);
};

}  // namespace assetgen
