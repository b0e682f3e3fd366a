#pragma once
// The program's version record.

namespace res {

struct VersionInfo {
    unsigned fileVersion[4];
    unsigned productVersion[4];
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
