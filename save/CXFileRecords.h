#pragma once

#include <cstddef>
#include <string>

#include "save/XUserInfo.h"

// The three save records. Each file is an 8-byte reserved header (zero when
// written, ignored when read) followed by the record's fields; Store writes
// the fields into a file image of ID_FILE_SIZE bytes, Restore takes them
// back from one.

// "xfile_option.xpp": the sound switches, 1 on, 0 off.
class CXFileOption {
public:
    static constexpr std::size_t ID_FILE_SIZE = 16;

    virtual ~CXFileOption() = default;

    // The switches become the engine's music and effects volumes (1.0 or 0.0).
    void SetVolume() const;

    void Store(unsigned char* image) const;
    void Restore(const unsigned char* image);

    int m_iMusic = 1;
    int m_iSound = 1;
};

// "xfile_gamemoney.xpp": the device's user id.
class CXFileGameMoney {
public:
    static constexpr std::size_t ID_FILE_SIZE = 72;

    virtual ~CXFileGameMoney() = default;

    // Keeps at most the first 63 bytes, zero-terminated.
    void SetUserID(const std::string& id) { XUserInfo::CopyText(m_szUserID, id); }

    void Store(unsigned char* image) const;
    void Restore(const unsigned char* image);

    char m_szUserID[XUserInfo::ID_TEXT_SIZE] = {};
};

// "xfile_gamedata.xpp": the player's progress and wallet.
class CXFileGameData {
public:
    static constexpr std::size_t ID_FILE_SIZE = 416;

    virtual ~CXFileGameData() = default;

    void Store(unsigned char* image) const;
    void Restore(const unsigned char* image);

    XUserInfo m_XUserInfo;
};
