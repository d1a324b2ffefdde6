#pragma once

// Reads a stage map and creates its objects.
class CXMapLoader {};
