/*
 * Appends errors in the order reported and renders each as text on request.
 */
#include "tools/stagec/Diagnostics.h"

namespace stagec {

std::string Diagnostic::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    if (line > 0 && column > 0) out += ":" + std::to_string(column);
    return out + ": error: " + message;
}

void Diagnostics::error(const std::string& file, int line, int column, const std::string& message) {
    m_list.push_back({file, line, column, message});
}

}  // namespace stagec
