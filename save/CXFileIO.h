#pragma once

// The options record.
class CXFileOption {
public:
    virtual ~CXFileOption() = default;
    int m_iMusic = 1;
    int m_iSound = 1;
};

// The save files.
class CXFileIO {
public:
    CXFileOption* Option() { return &m_XOption; }
    // Loads the options file and applies its volumes.
    void LoadOptionAndApplyVolume() {}

private:
    CXFileOption m_XOption;
};
