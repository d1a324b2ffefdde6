/*
 * Converts the save records to and from file images, with the fields starting after the reserved
 * header. Store leaves the header bytes as the caller set them, and Restore skips them. The
 * numbers and the user info structure are copied byte for byte, so their size and layout in memory
 * are the file format.
 */
#include "save/CXFileRecords.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/Director.h"

// The files hold little-endian integers, copied from and into memory as they are.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr std::size_t kHeader = 8;  // reserved bytes in front of every record

// Uses memcpy because a byte image promises no alignment for 32-bit access.
void put32(unsigned char* at, std::int32_t value) { std::memcpy(at, &value, sizeof value); }

std::int32_t get32(const unsigned char* at) {
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A text field read from a file may lack its terminator; readers rely on it.
void terminate(char (&text)[XUserInfo::ID_TEXT_SIZE]) { text[sizeof text - 1] = '\0'; }

}  // namespace

// The sizes work out as 8 + 2 x 4 = 16, 8 + 64 = 72 and 8 + 408 = 416; a user info structure that
// changes size stops the build here.
static_assert(CXFileOption::ID_FILE_SIZE == kHeader + 2 * sizeof(std::int32_t));
static_assert(CXFileGameMoney::ID_FILE_SIZE == kHeader + sizeof(CXFileGameMoney::m_szUserID));
static_assert(CXFileGameData::ID_FILE_SIZE == kHeader + sizeof(XUserInfo));

void CXFileOption::SetVolume() const {
    pf::Audio& audio = pf::Director::get().audio();
    audio.setBackgroundMusicVolume(static_cast<float>(m_iMusic));
    audio.setEffectsVolume(static_cast<float>(m_iSound));
}

void CXFileOption::Store(unsigned char* image) const {
    put32(image + kHeader, m_iMusic);
    put32(image + kHeader + 4, m_iSound);
}

void CXFileOption::Restore(const unsigned char* image) {
    m_iMusic = get32(image + kHeader);
    m_iSound = get32(image + kHeader + 4);
}

void CXFileGameMoney::Store(unsigned char* image) const {
    std::memcpy(image + kHeader, m_szUserID, sizeof m_szUserID);
}

void CXFileGameMoney::Restore(const unsigned char* image) {
    std::memcpy(m_szUserID, image + kHeader, sizeof m_szUserID);
    // A field filled to all 64 bytes loses its last one here, leaving 63 for text.
    terminate(m_szUserID);
}

void CXFileGameData::Store(unsigned char* image) const {
    std::memcpy(image + kHeader, &m_XUserInfo, sizeof m_XUserInfo);
}

void CXFileGameData::Restore(const unsigned char* image) {
    std::memcpy(&m_XUserInfo, image + kHeader, sizeof m_XUserInfo);
    terminate(m_XUserInfo.m_szUserID);
    terminate(m_XUserInfo.m_szMyNickName);
}
