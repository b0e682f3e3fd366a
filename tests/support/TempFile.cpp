#include "tests/support/TempFile.h"

#include <unistd.h>

#include <cstdlib>

namespace kvtest {

TempFile::TempFile(const std::string& text) {
    char name[] = "/tmp/kvtest-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return;
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    const bool closed = close(fd) == 0;
    if (written && closed)
        m_path = name;
    else
        unlink(name);
}

TempFile::~TempFile() {
    if (!m_path.empty()) unlink(m_path.c_str());
}

}  // namespace kvtest
