#pragma once

#include <string>

#include "platform/Services.h"

// A loaded texture.
struct _MyBitmap {
    int m_iReserved = 0;
    pf::Texture* m_pTexture = nullptr;
    int Width() const { return m_pTexture ? m_pTexture->width : 0; }
    int Height() const { return m_pTexture ? m_pTexture->height : 0; }
};

struct _tVXSPRITE {
    int m_iID = 0;
    _MyBitmap* m_pBitmap = nullptr;
};

// The current screen's sprite definitions in numbered slots.
class CXSprite {
public:
    _MyBitmap* Load(const std::string& name, int id, _MyBitmap* bitmap) { return bitmap; }
    void MakeAppendSdf(int n) {}
    _tVXSPRITE* GetAppendSDF(int slot) { return nullptr; }
};
