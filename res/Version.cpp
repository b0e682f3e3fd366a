#include "res/Version.h"

#include "wire/Version.h"

#include <QtGlobal>

namespace res {

const VersionInfo& Version() {
    static const VersionInfo version = {
        kv::VersionParts(), kv::VersionParts(),     "VEXA configuration wizard.", "KVWizard",
        "KVWizard.EXE",     "KVWizard Application", "Copyright (C) 2024",
    };
    return version;
}

// The About box names its own version; it is not derived from the record.
// English; the About box shows them in the user's language.
const char* const ABOUT_VERSION_LINE = QT_TRANSLATE_NOOP("CAboutDlg", "KVWizard Version 4.0");
const char* const ABOUT_COPYRIGHT_LINE = QT_TRANSLATE_NOOP("CAboutDlg", "Copyright (C) 2024");

}  // namespace res
