#pragma once

#include <nlohmann/json.hpp>

namespace assetgen {

// A number field of a recipe, or `fallback` when it is missing or not a number.
inline double num(const nlohmann::json& j, const char* key, double fallback = 0) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

}  // namespace assetgen
