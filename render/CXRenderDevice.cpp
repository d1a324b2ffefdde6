#include "render/CXRenderDevice.h"

PVRTVec2 CXRenderDevice::m_vScreenSize(1280.0f, 720.0f);
float CXRenderDevice::m_fScale = 1.0f;
