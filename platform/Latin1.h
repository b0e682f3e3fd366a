#pragma once
// The system's texts are 8-bit strings, one byte a character; Qt's are
// Unicode. These are the one conversion between the two.

#include <QString>

#include <string>

namespace platform {

// Every byte, embedded NULs included.
inline QString FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

// Up to the terminating NUL (template texts).
inline QString FromLatin1(const char* text) { return QString::fromLatin1(text); }

// Characters outside Latin-1 do not survive.
inline std::string ToLatin1(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace platform
