#include "res/Version.h"

#include "wire/Version.h"

namespace res {

const VersionInfo& Version() {
    static const VersionInfo version = {
        kv::VersionParts(), kv::VersionParts(),     "VEXA configuration wizard.", "KVWizard",
        "KVWizard.EXE",     "KVWizard Application", "Copyright (C) 2024",
    };
    return version;
}

// The About box names its own version; it is not derived from the record.
const char* const ABOUT_VERSION_LINE = "KVWizard Version 4.0";
const char* const ABOUT_COPYRIGHT_LINE = "Copyright (C) 2024";

}  // namespace res
