#pragma once

#include <jni.h>

#include <string>

#include "platform/Director.h"

namespace CXPhoneServices {

// The phone's services: packaged files from the folder the host unpacked
// them to, GL textures and text drawn by the host, HTTP through the host,
// the host's message box and page opener, the system clock. The host
// runtime JNI_OnLoad installed is kept. Sound is silent and the edit box
// gets no keyboard yet.
pf::Services Make(const std::string& dataDir, const std::string& saveDir);

// A fetch the host finished, from any thread; its callback runs on the
// next frame. `status` 0: no answer (the host could not connect, or the
// answer was too large or too slow).
void Fetched(int request, int status, std::string body);

}  // namespace CXPhoneServices
