#pragma once
// A file under /tmp holding the given text (kvunit's unit files, kvctl's
// files of units and results), removed with the object; and a folder under
// /tmp, removed with all it holds.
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

class TempDir {
public:
    // path() stays empty when the folder could not be made.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The whole of a file, "" when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace kvtest
