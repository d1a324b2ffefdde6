# The engine layer's and the game core's sources, shared by the desktop
# build, the ARM test build (tests/arm) and the phone's library
# (android/app/src/main/cpp). Set RUMBOLAX_ROOT to the repository root first.
# None of these files includes SDL, EGL or curl; the core calls GLES2 and
# includes jni.h, whose headers and libraries each build brings itself.

file(GLOB RUMBOLAX_ENGINE_SOURCES CONFIGURE_DEPENDS ${RUMBOLAX_ROOT}/platform/common/*.cpp)

set(RUMBOLAX_CORE_DIRS registry app render data world ui save net host)
set(RUMBOLAX_CORE_SOURCES)
foreach(dir ${RUMBOLAX_CORE_DIRS})
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${RUMBOLAX_ROOT}/${dir}/*.cpp)
  list(APPEND RUMBOLAX_CORE_SOURCES ${dir_sources})
endforeach()

# The services that need no third-party library: packaged files from a
# folder, clocks, the URL policy, the texture pages' plan and the recording
# fakes.
set(RUMBOLAX_PLAIN_SERVICE_SOURCES
  ${RUMBOLAX_ROOT}/platform/services/Clocks.cpp
  ${RUMBOLAX_ROOT}/platform/services/DirFileSystem.cpp
  ${RUMBOLAX_ROOT}/platform/services/RecordingAudio.cpp
  ${RUMBOLAX_ROOT}/platform/services/RecordingServices.cpp
  ${RUMBOLAX_ROOT}/platform/services/TexturePages.cpp
  ${RUMBOLAX_ROOT}/platform/services/UrlPolicy.cpp)

# The phone host's native side: its engine entry points and the services the
# Java host provides (images, text, HTTP, message box, pages).
file(GLOB RUMBOLAX_PHONE_SOURCES CONFIGURE_DEPENDS ${RUMBOLAX_ROOT}/phone/*.cpp)
