#pragma once

// Reads the packaged text tables.
class CXSystemFiles {};
