/*
 * Creates uniquely named files and folders under /tmp with mkstemp and mkdtemp; an empty path
 * marks a failed creation, and each destructor removes what was made.
 */
#include "tests/support/TempFile.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kvtest {

TempFile::TempFile(const std::string& text) {
    char name[] = "/tmp/kvtest-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    // A short write or a failed close removes the half-written file and leaves the path empty.
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    const bool closed = close(fd) == 0;
    if (written && closed)
        m_path = name;
    else
        unlink(name);
}

std::string TempFile::Read() const {
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened gives no characters, so the result is "".
    text << in.rdbuf();
    return text.str();
}

bool TempFile::Write(const std::string& text) const {
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The path is checked because an ofstream on an empty name fails to open anyway.
    return !m_path.empty() && bool(out);
}

TempFile::~TempFile() {
    if (!m_path.empty()) unlink(m_path.c_str());
}

TempDir::TempDir() {
    char name[] = "/tmp/kvtest-XXXXXX";
    if (mkdtemp(name)) m_path = name;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps remove_all from throwing out of the destructor.
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kvtest
