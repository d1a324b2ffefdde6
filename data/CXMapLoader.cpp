/*
 * Turns a map text into a block table and three layers of cell values, and sizes three object
 * grids to match. The text is read strictly in sequence: the block count, 13 numbers per block,
 * then for each layer three header numbers and its cells row by row. LoadData clears the old map
 * first and ends with InitObj on each path, so the grids fit the counts even when a map is
 * refused.
 */
#include "data/CXMapLoader.h"

#include <vector>

#include "data/CXSystemFiles.h"
#include "data/CXTokenizer.h"
#include "platform/Log.h"

namespace {

constexpr int kBlockTokens = 13;  // per block definition
// Token places inside a block definition; the others are not read.
constexpr int kTokenBlock = 0;
constexpr int kTokenAtt = 4;
constexpr int kTokenObject = 5;
constexpr int kTokenItem = 6;
constexpr int kTokenMotion = 7;

using Grid = std::vector<std::vector<int>>;

}  // namespace

CXMapLoader::CXMapLoader() {
    SetTile();
}

CXMapLoader::~CXMapLoader() {
    ReleaseBlock();
    ReleaseBlockAtt();
    ReleaseObj();
}

// A file that cannot be read leaves the map already held untouched, because clearing starts only
// in LoadData.
void CXMapLoader::Load(const std::string& name) {
    const std::optional<std::string> text = CXSystemFiles::Load(name);
    if (!text) {
        pf::log("Error CXMapLoader::Load ");
        return;
    }
    LoadData(*text);
}

void CXMapLoader::LoadData(const std::string& text) {
    ReleaseBlock();
    ReleaseBlockAtt();
    ReleaseObj();
    m_iBlockCount = m_iRowCount = m_iColCount = 0;

    CXTokenizer tokens(text);
    bool endedEarly = false;
    // After the text ends this keeps returning 0, so the loops below run to their full length and
    // the layers keep their full size.
    auto next = [&] {
        int value = 0;
        if (!tokens.ReadInt(value)) endedEarly = true;
        return value;
    };

    // A text cannot name more blocks or cells than it has characters: a
    // short text declaring a huge map is refused before anything is allocated.
    const long long textBytes = static_cast<long long>(text.size());
    const int blocks = next();
    if (blocks > kMaxCells || blocks > textBytes) {
        pf::log("Error CXMapLoader::LoadData: %d block definitions refused ", blocks);
        InitObj();
        return;
    }
    m_iBlockCount = blocks > 0 ? blocks : 0;
    m_pXMapBlock.resize(static_cast<size_t>(m_iBlockCount));
    for (XMapBlock& block : m_pXMapBlock) {
        // All 13 numbers are consumed, even those without a case, so that the next definition
        // starts at the right one.
        for (int t = 0; t < kBlockTokens; ++t) {
            const int value = next();
            switch (t) {
                case kTokenBlock: block.iBlock = value; break;
                case kTokenAtt: block.iAtt = value; break;
                case kTokenObject: block.iObject = value; break;
                case kTokenItem: block.iItem = value; break;
                case kTokenMotion: block.iMotion = value; break;
                default: break;
            }
        }
    }

    next();  // layer label
    const int rows = next();
    const int cols = next();
    // Widened before multiplying: 65536 x 65536 would overflow a 32-bit int, but here gives
    // 4294967296 and is refused.
    const long long cells = static_cast<long long>(rows) * cols;
    if (rows > 0 && cols > 0 && (cells > kMaxCells || cells > textBytes)) {
        pf::log("Error CXMapLoader::LoadData: map of %d x %d cells refused ", rows, cols);
        m_iBlockCount = 0;
        m_pXMapBlock.clear();
        InitObj();
        return;
    }
    // One size of zero or less empties both, so 5 x 0 becomes 0 x 0.
    m_iRowCount = rows > 0 && cols > 0 ? rows : 0;
    m_iColCount = rows > 0 && cols > 0 ? cols : 0;

    auto readLayer = [&](Grid& layer) {
        layer.assign(static_cast<size_t>(m_iRowCount), std::vector<int>(static_cast<size_t>(m_iColCount), 0));
        for (auto& row : layer)
            for (int& cell : row) cell = next();
    };
    readLayer(m_pBlock);
    for (Grid& layer : m_pBlockAtt) {
        // Layers 1 and 2 have layer 0's size whatever their own header says.
        for (int header = 0; header < 3; ++header) next();
        readLayer(layer);
    }
    if (endedEarly) pf::log("Warning CXMapLoader::LoadData: the map text ends early; the missing cells read 0 ");
    InitObj();
}

// Needs the row and column counts set first; each call drops whatever pointers the grids held.
void CXMapLoader::InitObj() {
    for (auto& grid : m_pObj)
        grid.assign(static_cast<size_t>(m_iRowCount), std::vector<CXObj*>(static_cast<size_t>(m_iColCount), nullptr));
}

void CXMapLoader::ReleaseBlock() {
    m_pBlock.clear();
    m_pXMapBlock.clear();
}

void CXMapLoader::ReleaseBlockAtt() {
    for (auto& layer : m_pBlockAtt) layer.clear();
}

void CXMapLoader::ReleaseObj() {
    for (auto& grid : m_pObj) grid.clear();
}

CXObj* CXMapLoader::GetObj(int grid, int row, int col) const {
    // Checks the grid's real size rather than the counts, so every lookup after ReleaseObj gives
    // null.
    if (grid < 0 || grid >= ID_GRID_MAX || row < 0 || row >= static_cast<int>(m_pObj[grid].size())) return nullptr;
    const auto& cells = m_pObj[grid][static_cast<size_t>(row)];
    return col >= 0 && col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : nullptr;
}
