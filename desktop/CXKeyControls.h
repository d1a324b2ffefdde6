#pragma once

#include "platform/KeyTouches.h"

struct XControl;

// Where the desktop's held keys touch the battle screen: the centres of the
// hero's on-screen controls and of the pause button. Outside a battle (or
// before its settings exist) no control has a point, so keys hold nothing
// and Escape stays the back key.
pf::KeyTouchMap BattleKeyTouches();

// The same points for a given set of control rectangles on a design screen
// `screenWidth` wide.
pf::KeyTouchMap KeyTouchesOf(const XControl& control, float screenWidth);
