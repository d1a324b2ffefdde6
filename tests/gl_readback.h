#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "platform/Services.h"

namespace pftest {

// A texture's pixels (its image's rectangle of a shared page), read back
// through a framebuffer (GLES2 has no glGetTexImage); rows in upload order.
// The context must be current.
inline std::vector<unsigned char> readTexture(const pf::Texture& t) {
    GLuint fbo = 0;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
    std::vector<unsigned char> out(static_cast<std::size_t>(t.width) * t.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(t.left, t.top, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    return out;
}

}  // namespace pftest
