#pragma once

#include <jni.h>

#include <cstddef>
#include <string>

// UTF-16 code units (a host string) as UTF-8. An unpaired surrogate becomes
// U+FFFD. The runtime's own "UTF" form is not used: it writes characters
// outside the basic plane as surrogate pairs, which is not UTF-8.
std::string Utf16ToUtf8(const jchar* units, std::size_t count);

// A host string as UTF-8 into `out`. False (with `out` untouched) for a
// null string or one the runtime cannot hand out.
bool JStringToUtf8(JNIEnv* env, jstring text, std::string& out);
