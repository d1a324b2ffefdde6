#pragma once

// The battle camera.
class CXRenderCamera {};
