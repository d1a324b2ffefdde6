#pragma once

#include <nlohmann/json.hpp>

// A snapshot of the running game for developers and tests: the current
// view and its phase, and what the registries hold; in the battle also the
// hero, the stage flow, the run's score, the combo, the live objects of each
// list type and the camera.
nlohmann::json CollectGameStatus();

// One line of the per-frame trace: the frame number and the view, and in
// the battle the same hero, stage, score, combo and lists as the status.
// Only values of the game's own state, so the same script, seed and clock
// give the same bytes.
nlohmann::json CollectGameTrace(unsigned frame);
