#pragma once

#include <nlohmann/json.hpp>

// A snapshot of the running game for developers and tests: the current
// view and its phase, and what the registries hold; in the battle also the
// stage, the live objects of each list type and the camera.
nlohmann::json CollectGameStatus();
