#pragma once

#include "ui/CXRenderBaseUI.h"

// An empty hook every view calls after its own UI.
class CXRenderTestUI : public CXRenderBaseUI {};
