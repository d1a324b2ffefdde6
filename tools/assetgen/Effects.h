#pragma once

#include <nlohmann/json.hpp>
#include <vector>

// Sound effects synthesized from layer recipes (tools/assets/sounds/effects.json).
namespace assetgen {

// One effect: the sum of its "layers", normalised; samples at `rate`.
std::vector<float> synthEffect(const nlohmann::json& effect, int rate, unsigned seed);

}  // namespace assetgen
