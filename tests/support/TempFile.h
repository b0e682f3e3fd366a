#pragma once
// A file under /tmp holding the given text (kvunit's unit files, kvctl's
// files of units and results), removed with the object.
#include <string>

namespace kvtest {

class TempFile {
public:
    // path() stays empty when the file could not be written whole.
    explicit TempFile(const std::string& text);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return m_path; }
    // What the file holds now (a program under test may have written it).
    std::string Read() const;
    // Replaces what the file holds; false when it could not be written whole.
    bool Write(const std::string& text) const;

private:
    std::string m_path;
};

}  // namespace kvtest
