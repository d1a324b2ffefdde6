#pragma once

#include <nlohmann/json.hpp>

// A snapshot of the running game for developers and tests: the current
// view and its phase, and what the registries hold.
nlohmann::json CollectGameStatus();
