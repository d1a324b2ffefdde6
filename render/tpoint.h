#pragma once

// One vertex of a quad: position (z is carried but not used) and texture
// coordinates in texture pixels until the renderer normalises them.
struct tvertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
};

// One textured quad, vertices in the order top-left, bottom-left,
// bottom-right, top-right (before any rotation or mirror).
struct tpoint {
    static constexpr int ID_TOP_LEFT = 0;
    static constexpr int ID_BOTTOM_LEFT = 1;
    static constexpr int ID_BOTTOM_RIGHT = 2;
    static constexpr int ID_TOP_RIGHT = 3;
    static constexpr int ID_VERTEX_MAX = 4;

    tvertex m_vVertex[ID_VERTEX_MAX];
};
