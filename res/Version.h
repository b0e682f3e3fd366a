#pragma once
// The program's version record.

#include <array>

namespace res {

// File and product version are the build's version (wire/Version.h), so the
// record, the command-line programs and the packages cannot disagree.
struct VersionInfo {
    std::array<unsigned, 4> fileVersion;
    std::array<unsigned, 4> productVersion;
    const char* fileDescription;
    const char* internalName;
    const char* originalFilename;
    const char* productName;
    const char* legalCopyright;
};

const VersionInfo& Version();

// The About box's lines.
extern const char* const ABOUT_VERSION_LINE;  // "KVWizard Version 4.0"
extern const char* const ABOUT_COPYRIGHT_LINE;

}  // namespace res
