/*
 * Maps string ids to English texts, marked under the StringTable context for extraction, and
 * translates them through the installed translation when asked.
 */
#include "res/Strings.h"

#include "res/ResourceIds.h"

#include "platform/Texts.h"

#include <QtGlobal>

namespace res {

namespace {

const char* English(int id) {
    switch (id) {
        case IDS_ABOUTBOX:
            return QT_TRANSLATE_NOOP("StringTable", "&About KVWizard...");
        case IDS_SOCKETS_INIT_FAILED:
            return QT_TRANSLATE_NOOP("StringTable", "Windows sockets initialization failed.");
        default:
            return nullptr;
    }
}

}  // namespace

std::string LoadString(int id) {
    const char* text = English(id);
    // An unknown id gives an empty string without any lookup.
    return text ? platform::TranslateUtf8("StringTable", text) : std::string();
}

}  // namespace res
