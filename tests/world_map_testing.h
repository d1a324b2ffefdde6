#pragma once

namespace maptest {

constexpr float kCell = 54.0f;  // the edge of a map cell in world units, as the test maps are drawn

}  // namespace maptest
