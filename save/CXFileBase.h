#pragma once

#include <array>
#include <string>
#include <utility>

#include "save/CXSaveFile.h"

// One save file: its record (owned) and its bare file name in the engine's
// writable folder. T is one of the records of save/CXFileRecords.h.
template <typename T>
class CXFileBase {
public:
    explicit CXFileBase(std::string fileName) : m_pData(new T()), m_strFileName(std::move(fileName)) {}
    virtual ~CXFileBase() { delete m_pData; }
    CXFileBase(const CXFileBase&) = delete;
    CXFileBase& operator=(const CXFileBase&) = delete;

    // Reads the file into the record; a short file fills only the leading
    // part and the rest keeps its values. A file that cannot be opened is
    // created from the record as it is (false then).
    bool OnLoad() {
        m_bLoaded = true;
        std::array<unsigned char, T::ID_FILE_SIZE> image{};
        m_pData->Store(image.data());
        if (!CXSaveFile::Read(m_strFileName, image.data(), image.size())) {
            OnSave();
            return false;
        }
        m_pData->Restore(image.data());
        return true;
    }

    // Writes the whole record; on failure the previous file is kept.
    bool OnSave() {
        std::array<unsigned char, T::ID_FILE_SIZE> image{};
        m_pData->Store(image.data());
        return CXSaveFile::Write(m_strFileName, image.data(), image.size());
    }

    T* m_pData;
    std::string m_strFileName;
    // OnLoad ran once: the record reflects the file, so saving it keeps what
    // the file held.
    bool m_bLoaded = false;
};
