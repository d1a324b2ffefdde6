#pragma once

#include <string>

struct _MyBitmap;

// The cross-promotion list: the promoted game's picture, store entries and
// texts, and the version and sale values of the server's text files. One
// list for the whole run (CXSystemInitial::m_pRenderDownload); the online
// layer fills its texts.
class CXRenderDownload {
public:
    _MyBitmap* m_pAdvBitmap = nullptr;  // owned; null: the list is inactive
    std::string m_strIOS;
    std::string m_strAOS;
    std::string m_strAdvText;   // three lines, each followed by a blank
    std::string m_strAdvLines;  // the same, each followed by a line break
    std::string m_strVersionIOS;
    std::string m_strVersionAOS;
    int m_iLayout = 0;
    int m_nAdvTick = 0;
    int m_bAdvTapped = 0;
    int m_iOffSale = 0;
};
