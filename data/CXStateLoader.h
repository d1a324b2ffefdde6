#pragma once

// The state tables of heroes, enemies, objects and pets.
class CXStateLoader {};
