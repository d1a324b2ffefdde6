#pragma once

#include <optional>
#include <sstream>
#include <string>

// The reader of packaged text files and the number formatting every screen
// uses for money, scores and prices. It keeps no state; every view creates a
// fresh one in slot 0 of CXSystems, and the table readers call it there.
class CXSystemFiles {
public:
    CXSystemFiles() = default;
    virtual ~CXSystemFiles() = default;

    // The whole text of the packaged file `name` + ".txt"; nothing when the
    // name is empty or the file cannot be read. Callers tokenise the text
    // with CXTokenizer.
    static std::optional<std::string> Load(const std::string& name);

    // Plain decimal text, "-" for negative values, no grouping.
    template <typename T>
    static std::string ToString(T value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // Thousands separators: 1234567 gives "1,234,567". A leading sign is
    // kept in front of the grouped digits ("-1,234", never "-,123").
    static std::string GetComma(int value);
    static std::string GetComma(std::string text);
    // Writes the grouped form of `in` into `out`, zero-terminated, and
    // returns the length of `in`. `out` must hold n + (n - 1) / 3 + 1 bytes
    // for n characters of input.
    static int AddComma(const char* in, char* out);
};
