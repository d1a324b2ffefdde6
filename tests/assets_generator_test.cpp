// The generator run by itself: the same data give the same bytes, a second
// run rebuilds nothing, and a changed entry rebuilds only its own files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/assets_testing.h"

namespace fs = std::filesystem;
using namespace assets_testing;

namespace {

// The fields start at -1 so that a run that never started, or printed no summary, cannot pass for
// a successful one or for one that rebuilt 0 outputs.
struct GeneratorRun {
    int status = -1;
    int rebuilt = -1, total = -1;
};

GeneratorRun generate(const fs::path& assets, const fs::path& out, const fs::path& stamps) {
    // Each path is quoted because the shell splits the command at spaces. 2>&1 merges the error
    // output into the pipe, so the search below sees both streams.
    const std::string cmd = std::string("\"") + RUMBOLAX_ASSETGEN + "\" --assets \"" + assets.string() + "\" --out \"" +
                            out.string() + "\" --stamps \"" + stamps.string() + "\" 2>&1";
    GeneratorRun run;
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    std::string output;
    // The pipe is read to its end before pclose, so the generator cannot stall on a full pipe or
    // lose its reader halfway. A line longer than the buffer arrives in pieces that the string
    // joins again.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, p)) output += buffer;
    // pclose gives the wait status, not the bare exit code: an exit code of 1 typically shows up
    // as 256. The tests therefore compare it only with 0.
    run.status = pclose(p);
    // The summary line: "assetgen: R of T outputs rebuilt, ...".
    const size_t summary = output.find(" outputs rebuilt");
    if (summary != std::string::npos) {
        // Steps back from the found words to the start of their line. With "note\nassetgen: 1 of
        // 70 outputs rebuilt" the newline is at 4 and the scan starts at 5; with no newline before
        // it, the scan starts at 0. If the line does not begin with "assetgen:", both counts stay
        // -1.
        const size_t line = output.rfind('\n', summary);
        std::sscanf(output.c_str() + (line == std::string::npos ? 0 : line + 1), "assetgen: %d of %d", &run.rebuilt,
                    &run.total);
    }
    return run;
}

// Gives each test its own copy of the asset sources, so that manifests can be edited or added
// without touching the source tree.
class AssetsGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Tests within one process share the name, hence the removal before the copy.
        m_root = fs::temp_directory_path() / ("rumbolax_assetgen_" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(m_root, ec);
        fs::create_directories(m_root, ec);
        // Each call overwrites ec, so the assertion below judges this copy, which in turn needs
        // the folder made just before.
        fs::copy(RUMBOLAX_ASSET_SOURCE_DIR, m_root / "assets", fs::copy_options::recursive, ec);
        ASSERT_FALSE(ec) << ec.message();
    }
    // Runs after a failed assertion too. The error_code overload keeps a failed removal from
    // throwing out of the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path m_root;
};

}  // namespace

TEST_F(AssetsGenerator, SameDataSameBytesAndOnlyChangesRebuild) {
    // All three runs share these two folders; the second and third depend on what the first left
    // there.
    const fs::path out = m_root / "data", stamps = m_root / "stamps";
    const GeneratorRun first = generate(m_root / "assets", out, stamps);
    ASSERT_EQ(first.status, 0);
    // Also rules out a summary that was not parsed: with both counts at -1 the equality below
    // would hold.
    ASSERT_GT(first.total, 60);
    EXPECT_EQ(first.rebuilt, first.total);

    // Byte for byte what the build generated.
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        // The path relative to the output folder finds the counterpart in the build's data,
        // subfolders included.
        const std::string rel = fs::relative(e.path(), out).string();
        EXPECT_EQ(readBytes(e.path().string()), readBytes(dataPath(rel))) << rel;
        ++compared;
    }
    EXPECT_GE(compared, first.total);  // some outputs are pairs (png and sdf)

    const GeneratorRun again = generate(m_root / "assets", out, stamps);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.rebuilt, 0);

    // Recolour the popup's OK button: only that sprite file is drawn again.
    const fs::path popup = m_root / "assets" / "manifest" / "ui_popup01.json";
    // The string copies the bytes while the temporary vector is still alive; it lasts until the
    // end of this declaration.
    std::string text(reinterpret_cast<const char*>(readBytes(popup.string()).data()), fs::file_size(popup));
    const std::size_t at = text.find("#45b52c");
    // If the manifest no longer holds this colour, the test stops here, before replace is given an
    // invalid position.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 7, "#3070e0");
    std::FILE* f = std::fopen(popup.string().c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(text.data(), 1, text.size(), f);
    // Closing flushes the text to disk, so the next run reads the complete manifest.
    std::fclose(f);
    const GeneratorRun changed = generate(m_root / "assets", out, stamps);
    EXPECT_EQ(changed.status, 0);
    // One output, although the sheet has both a png and an sdf: such a pair counts once.
    EXPECT_EQ(changed.rebuilt, 1);
    EXPECT_NE(readBytes((out / "ui_popup01.png").string()), readBytes(dataPath("ui_popup01.png")));
    EXPECT_EQ(readBytes((out / "ui_title01.png").string()), readBytes(dataPath("ui_title01.png")));
}

TEST_F(AssetsGenerator, MalformedDataFailTheRun) {
    const fs::path manifest = m_root / "assets" / "manifest" / "ui_popup01.json";
    std::FILE* f = std::fopen(manifest.string().c_str(), "wb");
    ASSERT_TRUE(f);
    // This is well-formed JSON; what is wrong is the picture name "missing", which nothing in the
    // manifest defines.
    std::fputs("{\"file\": \"ui_popup01\", \"animations\": [{\"frames\": [{\"pic\": \"missing\"}]}]}", f);
    std::fclose(f);
    const GeneratorRun run = generate(m_root / "assets", m_root / "data", m_root / "stamps");
    EXPECT_NE(run.status, 0);
    // The rest is still generated.
    EXPECT_TRUE(fs::exists(m_root / "data" / "ui_title01.png"));
    // The output folder is new for this test, so an existing file could only come from this run.
    EXPECT_FALSE(fs::exists(m_root / "data" / "ui_popup01.png"));
}

TEST_F(AssetsGenerator, SweptFramesFollowTheirCountAndABadSweepFailsItsSheet) {
    auto write = [&](const char* name, const char* text) {
        std::FILE* f = std::fopen((m_root / "assets" / "manifest" / name).string().c_str(), "wb");
        // A fatal assertion in a lambda leaves only the lambda; the test itself goes on.
        ASSERT_TRUE(f);
        std::fputs(text, f);
        std::fclose(f);
    };
    // Both manifests share this frame. "$w" takes the swept variable's value, while the canvas
    // stays 20 x 20 in every frame.
    const char* frame = "\"frame\": {\"pic\": {\"size\": [20, 20], \"draw\": [{\"op\": \"rect\", \"x\": 0, \"y\": 0, "
                        "\"w\": \"$w\", \"h\": 10, \"fill\": \"#fff\"}]}}";
    // Three frames from 4 to 20 are 8 apart: 4, 12 and 20.
    write("sweep_ok.json", (std::string("{\"file\": \"sweep_ok\", \"animations\": [{\"sweep\": {\"count\": 3, "
                                        "\"vars\": {\"w\": [4, 20]}}, ") + frame + "}]}").c_str());
    // A count of 0 asks for no frames. It sits in the same run as the good sheet, so the run must
    // fail and still write sweep_ok.
    write("sweep_bad.json", (std::string("{\"file\": \"sweep_bad\", \"animations\": [{\"sweep\": {\"count\": 0}, ") +
                             frame + "}]}").c_str());
    const GeneratorRun run = generate(m_root / "assets", m_root / "data", m_root / "stamps");
    EXPECT_NE(run.status, 0);
    Definition def;
    ASSERT_TRUE(parseSdf(readBytes((m_root / "data" / "sweep_ok.sdf").string()), def));
    ASSERT_EQ(def.animations.size(), 1u);
    // Fatal, because the lambda below indexes the frames without a bounds check.
    ASSERT_EQ(def.animations[0].frames.size(), 3u);
    // Three widths (4, 12, 20): three different pictures, widest last.
    const auto width = [&](int f) {
        const auto& m = def.animations[0].frames[static_cast<size_t>(f)].modules.at(0);
        return m.right - m.left;
    };
    // The canvases are equally wide, so the widths can rise only if each module is cut to what was
    // drawn.
    EXPECT_LT(width(0), width(1));
    EXPECT_LT(width(1), width(2));
    EXPECT_FALSE(fs::exists(m_root / "data" / "sweep_bad.png"));
}
