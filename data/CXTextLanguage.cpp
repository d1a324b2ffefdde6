#include "data/CXTextTables.h"

#include "host/CXGameInBuy.h"

// The one place the text tables learn the device language: the copy of the
// country code that the host bridge took when it was created.
int GetCurrentLanguage() {
    const CXGameInBuy* bridge = CXGameInBuy::ms_pSingleton;
    return bridge ? GetLanguage(bridge->m_strCountryCode) : ID_LANGUAGE_US;
}
