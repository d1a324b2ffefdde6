#include "data/CXStateLoader.h"

#include <utility>
#include <vector>

#include "data/CXSystemFiles.h"
#include "data/CXTokenizer.h"
#include "platform/Log.h"

namespace {

// Packaged file of each row.
constexpr const char* kRowFiles[CXStateLoader::ID_STATE_MAX] = {
    "state_player", "state_enemy", "state_object", "state_pet", "state_stage",
};

bool validRow(int row) { return row >= 0 && row < CXStateLoader::ID_STATE_MAX; }

// One attack, eight tokens. False when the text ended inside it; the
// missing fields stay 0.
bool readAttack(CXTokenizer& in, XStateAttack& a) {
    bool whole = in.ReadInt(a.wID);
    whole = in.ReadFloat(a.fAP) && whole;
    whole = in.ReadFloat(a.fPP) && whole;
    whole = in.ReadFloat(a.fMinDist) && whole;
    whole = in.ReadFloat(a.fMaxDist) && whole;
    whole = in.ReadInt(a.iDelayInit) && whole;
    whole = in.ReadInt(a.iDelay) && whole;
    whole = in.ReadInt(a.iRate) && whole;
    return whole;
}

// One record with its attacks, 7 + 8 x Attack tokens. False when the text
// ended inside it: the missing fields stay 0, and the attack count becomes
// the number of attacks the text began, so it always matches the list.
bool readRecord(CXTokenizer& in, XStatePlayer& rec) {
    bool whole = in.ReadInt(rec.iID);
    whole = in.ReadFloat(rec.fHP) && whole;
    whole = in.ReadFloat(rec.fSpeed) && whole;
    whole = in.ReadFloat(rec.fSpeedAfter) && whole;
    whole = in.ReadFloat(rec.fDirecAfter) && whole;
    whole = in.ReadInt(rec.RegenTick) && whole;
    whole = in.ReadInt(rec.Attack) && whole;

    // Grown one by one as read: a wrong count in a file cannot reserve more
    // than the text holds.
    std::vector<XStateAttack> attacks;
    for (int k = 0; whole && k < rec.Attack; ++k) {
        if (in.AtEnd()) {
            whole = false;
            break;
        }
        XStateAttack attack;
        whole = readAttack(in, attack);
        attacks.push_back(attack);
    }
    if (!whole && rec.Attack > static_cast<int>(attacks.size())) rec.Attack = static_cast<int>(attacks.size());
    if (!attacks.empty()) {
        rec.pXAttack = std::make_unique<XStateAttack[]>(attacks.size());
        for (size_t k = 0; k < attacks.size(); ++k) rec.pXAttack[k] = attacks[k];
    }
    return whole;
}

}  // namespace

CXStateLoader::CXStateLoader() { Initialize(); }

CXStateLoader::~CXStateLoader() { Release(); }

void CXStateLoader::Initialize() {
    for (int row = 0; row < ID_STATE_MAX; ++row) Load(kRowFiles[row], row);
}

void CXStateLoader::Load(std::string name, int row) {
    const std::optional<std::string> text = CXSystemFiles::Load(name);
    if (!text) {
        pf::log("Error CXStateLoader::Load ");
        return;
    }
    LoadData(*text, row);
}

void CXStateLoader::LoadData(std::string text, int row) {
    if (!validRow(row)) {
        pf::log("Error CXStateLoader::LoadData row %d ", row);
        return;
    }
    CXTokenizer in(text);
    pf::log("#start ");
    std::vector<XStatePlayer> records;
    // The end marker counts only where a new record could begin.
    while (!in.AtEnd()) {
        if (in.Peek() == CXTokenizer::kEndMarker) {
            pf::log("#end ");
            break;
        }
        XStatePlayer rec;
        const bool whole = readRecord(in, rec);
        records.push_back(std::move(rec));
        if (!whole) {
            pf::log("Error CXStateLoader::LoadData row %d: the text ends inside record %d ", row,
                    m_iStateCount[row] + static_cast<int>(records.size()));
            break;
        }
    }
    if (records.empty()) return;

    // Rows stay one contiguous array in file order, exactly as long as the count.
    const int old = m_iStateCount[row];
    const int count = old + static_cast<int>(records.size());
    auto grown = std::make_unique<XStatePlayer[]>(count);
    for (int i = 0; i < old; ++i) grown[i] = std::move(m_pXState[row][i]);
    for (size_t i = 0; i < records.size(); ++i) grown[old + i] = std::move(records[i]);
    m_pXState[row] = std::move(grown);
    m_iStateCount[row] = count;
}

XStatePlayer* CXStateLoader::GetXState(int row, int id) const {
    if (!validRow(row)) {
        pf::log("Error CXStateLoader::GetXState row %d ", row);
        return nullptr;
    }
    for (int i = 0; i < m_iStateCount[row]; ++i) {
        if (m_pXState[row][i].iID == id) return &m_pXState[row][i];
    }
    return nullptr;
}

int CXStateLoader::GetStateCount(int row) const { return validRow(row) ? m_iStateCount[row] : 0; }

void CXStateLoader::Release() {
    for (int row = 0; row < ID_STATE_MAX; ++row) {
        m_pXState[row].reset();
        m_iStateCount[row] = 0;
    }
}
