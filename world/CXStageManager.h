#pragma once

// Stage flow: clear, restart, weather.
class CXStageManager {};
