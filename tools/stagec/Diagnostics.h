#pragma once

#include <string>
#include <vector>

// What the stage compiler found wrong, in the "file:line:column: message"
// form that editors and build logs understand.
namespace stagec {

struct Diagnostic {
    std::string file;
    int line = 0;    // 1-based; 0 = the file as a whole
    int column = 0;  // 1-based; 0 = the whole line
    std::string message;

    std::string text() const;
};

class Diagnostics {
public:
    void error(const std::string& file, int line, int column, const std::string& message);
    bool empty() const { return m_list.empty(); }
    const std::vector<Diagnostic>& list() const { return m_list; }

private:
    std::vector<Diagnostic> m_list;
};

}  // namespace stagec
