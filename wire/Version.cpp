/*
 * Gives the four build-set version numbers and their dotted text, each built once on first use.
 */
#include "wire/Version.h"

namespace kv {

const std::array<unsigned, 4>& VersionParts() {
    static const std::array<unsigned, 4> parts = {KV_VERSION_MAJOR, KV_VERSION_MINOR,
                                                  KV_VERSION_PATCH, KV_VERSION_TWEAK};
    return parts;
}

const std::string& VersionString() {
    static const std::string text = [] {
        std::string s;
        for (unsigned part : VersionParts()) s += (s.empty() ? "" : ".") + std::to_string(part);
        return s;
    }();
    return text;
}

}  // namespace kv
