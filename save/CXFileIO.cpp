/*
 * Owns the three save file holders from construction to destruction and, for the options, reads
 * the file before passing its switches to the audio engine.
 */
#include "save/CXFileIO.h"

CXFileIO::CXFileIO()
    : m_pFileGameData(new CXFileBase<CXFileGameData>("xfile_gamedata.xpp")),
      m_pFileGameMoney(new CXFileBase<CXFileGameMoney>("xfile_gamemoney.xpp")),
      m_pFileOption(new CXFileBase<CXFileOption>("xfile_option.xpp")) {}

CXFileIO::~CXFileIO() {
    delete m_pFileGameData;
    delete m_pFileGameMoney;
    delete m_pFileOption;
}

void CXFileIO::LoadOptionAndApplyVolume() {
    m_pFileOption->OnLoad();
    m_pFileOption->m_pData->SetVolume();
}
