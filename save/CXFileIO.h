#pragma once

#include "save/CXFileBase.h"
#include "save/CXFileRecords.h"

// The three save files. Made once at start with every record at its
// defaults; nothing is read until a holder's OnLoad.
class CXFileIO {
public:
    CXFileIO();
    ~CXFileIO();
    CXFileIO(const CXFileIO&) = delete;
    CXFileIO& operator=(const CXFileIO&) = delete;

    // Every screen's loading: the options file, then its volumes.
    void LoadOptionAndApplyVolume();

    CXFileBase<CXFileGameData>* m_pFileGameData;
    CXFileBase<CXFileGameMoney>* m_pFileGameMoney;
    CXFileBase<CXFileOption>* m_pFileOption;
};
