#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Services.h"

typedef struct _TTF_Font TTF_Font;

namespace pf {

// TrueType text through SDL_ttf: each line is drawn twice, a black outline
// face under a white fill face, and composed into one RGBA bitmap. Faces are
// opened from the packaged font bytes and kept per file, size and outline.
class TtfTextRasterizer : public TextRasterizer {
public:
    explicit TtfTextRasterizer(FileSystem& files);
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    bool render(const std::string& fontPath, int pointSize, const std::string& utf8, int outline,
                Bitmap& out) override;
    bool renderAligned(const std::string& fontPath, int pointSize, const std::string& utf8, int outline,
                       TextAlign align, Bitmap& out) override;

private:
    struct Face {
        std::shared_ptr<std::vector<unsigned char>> bytes;  // the face reads from these
        TTF_Font* font = nullptr;
    };
    TTF_Font* face(const std::string& fontPath, int pointSize, int outline);

    FileSystem& m_files;
    bool m_ready = false;
    std::map<std::string, std::shared_ptr<std::vector<unsigned char>>> m_fontBytes;
    std::map<std::string, Face> m_faces;  // key: path, size, outline
    std::set<std::string> m_missingFonts;  // logged once, not on every string
};

}  // namespace pf
