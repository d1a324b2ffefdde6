// The token reader and the state tables: a table text is read into a row,
// every record is looked up by its id and its attacks walked; the tokenizer's
// number readers see every token.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/CXStateLoader.h"
#include "data/CXTokenizer.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The loader also reads the packaged tables when it is made: there are none.
    static const bool ready = [] {
        fuzz::QuietLog();
        pf::Director::get().services().files = std::make_unique<fuzz::MemoryFiles>();
        return true;
    }();
    (void)ready;
    const std::string text = fuzz::Text(data, size);

    for (std::string_view separators : {CXTokenizer::kTableSeparators, CXTokenizer::kVersionSeparators}) {
        CXTokenizer tokens(text, separators);
        for (const std::string& token : tokens.Tokens()) {
            FUZZ_CHECK(!token.empty());
            (void)CXTokenizer::ToInt(token);
            const float f = CXTokenizer::ToFloat(token);
            FUZZ_CHECK(!std::isnan(f));
        }
        int value = 0;
        while (tokens.ReadInt(value)) {
        }
        FUZZ_CHECK(tokens.AtEnd() && tokens.Peek().empty());
    }

    CXStateLoader states;
    for (int row = 0; row < CXStateLoader::ID_STATE_MAX; ++row) states.LoadData(text, row);
    // A second load appends to the first.
    states.LoadData(text, CXStateLoader::ID_STATE_ENEMY);
    for (int row = 0; row < CXStateLoader::ID_STATE_MAX; ++row) {
        const int count = states.GetStateCount(row);
        FUZZ_CHECK(count >= 0);
        for (int i = 0; i < count; ++i) {
            const XStatePlayer& record = states.m_pXState[row][i];
            FUZZ_CHECK(states.GetXState(row, record.iID) != nullptr);
            for (int k = -1; k <= record.Attack; ++k)
                if (const XStateAttack* attack = record.GetAttack(k)) (void)attack->iRate;
        }
    }
    return 0;
}
