#pragma once

// Owns and runs every world object.
class CXObjManager {};
