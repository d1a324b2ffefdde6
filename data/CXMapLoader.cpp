#include "data/CXMapLoader.h"

CXMapLoader::CXMapLoader() {
    SetTile();
}

CXMapLoader::~CXMapLoader() {
    ReleaseBlock();
    ReleaseBlockAtt();
    ReleaseObj();
}

void CXMapLoader::SetTile() {}
void CXMapLoader::Load(const std::string&) {}
void CXMapLoader::LoadData(const std::string&) {}

void CXMapLoader::InitObj() {
    for (auto& grid : m_pObj)
        grid.assign(static_cast<size_t>(m_iRowCount), std::vector<CXObj*>(static_cast<size_t>(m_iColCount), nullptr));
}

void CXMapLoader::SetMap() {}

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
    if (grid < 0 || grid >= ID_GRID_MAX || row < 0 || row >= static_cast<int>(m_pObj[grid].size())) return nullptr;
    const auto& cells = m_pObj[grid][static_cast<size_t>(row)];
    return col >= 0 && col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)] : nullptr;
}
