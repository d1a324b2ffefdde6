#include "data/CXTextTables.h"

#include "host/CXGameInBuy.h"
#include "registry/CXDoors.h"

// The one place the text tables learn the device language: the copy of the
// country code that the host bridge took when it was created.
int GetCurrentLanguage() {
    const CXGameInBuy* bridge = doors::HostBridge();
    return bridge ? GetLanguage(bridge->m_strCountryCode) : ID_LANGUAGE_US;
}
