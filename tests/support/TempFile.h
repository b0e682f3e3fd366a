#pragma once
// A file under /tmp holding the given text (kvunit's unit files, mostly),
// removed with the object.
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

private:
    std::string m_path;
};

}  // namespace kvtest
