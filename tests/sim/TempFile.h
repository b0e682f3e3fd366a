/*
 * Creates a uniquely named file under /tmp holding the given text, and deletes it with the object;
 * copying is disabled, so it is deleted once.
 */
#pragma once
// A file with the given text that vanishes with the object.
#include <unistd.h>

#include <cstdlib>
#include <string>

class TempFile {
public:
    explicit TempFile(const std::string& text) {
        char name[] = "/tmp/kvunit-test-XXXXXX";
        const int fd = mkstemp(name);
        // If mkstemp fails, the path stays empty.
        if (fd >= 0) {
            (void)!write(fd, text.data(), text.size());
            close(fd);
            m_path = name;
        }
    }
    ~TempFile() {
        if (!m_path.empty()) unlink(m_path.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};
