// The game server's answers: the same bytes as a script's JSON answer, as
// the promotion text, the version file and the sale file. Kept texts never
// pass their length limit and a cut never splits a character.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "net/CXNetAnswers.h"

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::QuietLog(), true);
    (void)quiet;
    const std::string text = fuzz::Text(data, size);

    const XJsonAnswer answer = CXNetAnswers::ParseJson(text);
    FUZZ_CHECK(answer.m_iCount >= static_cast<int>(answer.m_mapText.size()));
    FUZZ_CHECK((answer.m_iKind == XJsonAnswer::ID_ITEMS) == (answer.m_iCount > 0));
    for (const auto& [key, value] : answer.m_mapText) {
        FUZZ_CHECK(value.size() <= CXNetAnswers::kMaxTextBytes);
        FUZZ_CHECK(answer.Find(key) && *answer.Find(key) == value);
    }

    for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{7}, CXNetAnswers::kMaxTextBytes}) {
        const std::string cut = CXNetAnswers::CutText(text, limit);
        FUZZ_CHECK(cut.size() <= limit || cut == text);
        FUZZ_CHECK(text.compare(0, cut.size(), cut) == 0);
        // A shorter cut stops where a character starts (a text of stray
        // continuation bytes has no character to stop at).
        if (cut.size() < text.size() && !cut.empty()) FUZZ_CHECK(!Continuation(text[cut.size()]));
    }

    if (const auto adv = CXNetAnswers::ParseAdv(text)) {
        for (const std::string* field : {&adv->m_strIOS, &adv->m_strAOS, &adv->m_strAdvText, &adv->m_strAdvLines})
            FUZZ_CHECK(field->size() <= text.size() + 8);
    }
    const CXNetAnswers::XGameVersion version = CXNetAnswers::ParseGameVersion(text);
    FUZZ_CHECK(version.m_strVersionIOS.size() <= 12 && version.m_strVersionAOS.size() <= 12);
    (void)CXNetAnswers::ParseSaleFlag(text);
    return 0;
}
