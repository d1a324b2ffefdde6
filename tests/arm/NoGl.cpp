// The GL entry points the core and the phone's native side name, for a
// target without GL. The tests built for it never draw; one that does stops
// here with the call's name.

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Straight to stderr: tests often catch the log, and this line must be seen.
[[noreturn]] void noGl(const char* call) {
    // The message goes out before the abort because abort() need not flush open streams, while
    // stderr is unbuffered by default, so the call's name is not lost with the process.
    std::fprintf(stderr, "%s called in a build without GL: this test needs a GL context\n", call);
    // Together with [[noreturn]] this lets a stub with a return type, such as GLuint or const
    // GLubyte*, have no return statement: control never comes back to the caller with a made-up
    // value.
    std::abort();
}

}  // namespace

// The params argument is a whole parenthesised type list, pasted behind the name, and #name turns
// the same token into the text noGl prints. For example (GLenum, glGetError, (void)) defines
// glGetError, which reports "glGetError called in a build without GL" and aborts. The linkage and
// the GL_APICALL and GL_APIENTRY marks follow gl2.h, so that calls compiled against that header
// link to these definitions.
#define RUMBOLAX_NO_GL(ret, name, params) \
    extern "C" GL_APICALL ret GL_APIENTRY name params { noGl(#name); }

// Return and parameter types have to agree with gl2.h, included above; a differing one conflicts
// with the header's declaration and does not compile. Code linked into this target that calls a
// further GL function needs a line here too, or the link fails with an undefined symbol.
RUMBOLAX_NO_GL(void, glActiveTexture, (GLenum))
RUMBOLAX_NO_GL(void, glAttachShader, (GLuint, GLuint))
RUMBOLAX_NO_GL(void, glBindAttribLocation, (GLuint, GLuint, const GLchar*))
RUMBOLAX_NO_GL(void, glBindBuffer, (GLenum, GLuint))
RUMBOLAX_NO_GL(void, glBindTexture, (GLenum, GLuint))
RUMBOLAX_NO_GL(void, glBlendFunc, (GLenum, GLenum))
RUMBOLAX_NO_GL(void, glBufferData, (GLenum, GLsizeiptr, const void*, GLenum))
RUMBOLAX_NO_GL(void, glClear, (GLbitfield))
RUMBOLAX_NO_GL(void, glClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))
RUMBOLAX_NO_GL(void, glCompileShader, (GLuint))
RUMBOLAX_NO_GL(GLuint, glCreateProgram, (void))
RUMBOLAX_NO_GL(GLuint, glCreateShader, (GLenum))
RUMBOLAX_NO_GL(void, glDeleteBuffers, (GLsizei, const GLuint*))
RUMBOLAX_NO_GL(void, glDeleteProgram, (GLuint))
RUMBOLAX_NO_GL(void, glDeleteShader, (GLuint))
RUMBOLAX_NO_GL(void, glDeleteTextures, (GLsizei, const GLuint*))
RUMBOLAX_NO_GL(void, glDisable, (GLenum))
RUMBOLAX_NO_GL(void, glDrawArrays, (GLenum, GLint, GLsizei))
RUMBOLAX_NO_GL(void, glDrawElements, (GLenum, GLsizei, GLenum, const void*))
RUMBOLAX_NO_GL(void, glEnable, (GLenum))
RUMBOLAX_NO_GL(void, glEnableVertexAttribArray, (GLuint))
RUMBOLAX_NO_GL(void, glFinish, (void))
RUMBOLAX_NO_GL(void, glGenBuffers, (GLsizei, GLuint*))
RUMBOLAX_NO_GL(void, glGenTextures, (GLsizei, GLuint*))
RUMBOLAX_NO_GL(GLenum, glGetError, (void))
RUMBOLAX_NO_GL(void, glGetIntegerv, (GLenum, GLint*))
RUMBOLAX_NO_GL(void, glGetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))
RUMBOLAX_NO_GL(void, glGetProgramiv, (GLuint, GLenum, GLint*))
RUMBOLAX_NO_GL(void, glGetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))
RUMBOLAX_NO_GL(void, glGetShaderiv, (GLuint, GLenum, GLint*))
RUMBOLAX_NO_GL(const GLubyte*, glGetString, (GLenum))
RUMBOLAX_NO_GL(GLint, glGetUniformLocation, (GLuint, const GLchar*))
RUMBOLAX_NO_GL(void, glLinkProgram, (GLuint))
RUMBOLAX_NO_GL(void, glPixelStorei, (GLenum, GLint))
RUMBOLAX_NO_GL(void, glScissor, (GLint, GLint, GLsizei, GLsizei))
RUMBOLAX_NO_GL(void, glShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))
RUMBOLAX_NO_GL(void, glTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))
RUMBOLAX_NO_GL(void, glTexParameteri, (GLenum, GLenum, GLint))
RUMBOLAX_NO_GL(void, glTexSubImage2D, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*))
RUMBOLAX_NO_GL(void, glUniform1i, (GLint, GLint))
RUMBOLAX_NO_GL(void, glUniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))
RUMBOLAX_NO_GL(void, glUseProgram, (GLuint))
RUMBOLAX_NO_GL(void, glVertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))
RUMBOLAX_NO_GL(void, glViewport, (GLint, GLint, GLsizei, GLsizei))
