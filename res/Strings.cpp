#include "res/Strings.h"

#include "res/ResourceIds.h"

namespace res {

std::string LoadString(int id) {
    switch (id) {
        case IDS_ABOUTBOX:
            return "&About KVWizard...";
        case IDS_SOCKETS_INIT_FAILED:
            return "Windows sockets initialization failed.";
        default:
            return {};
    }
}

}  // namespace res
