#pragma once
// The programs' version: one number, set once by the build (the project's
// version in CMakeLists.txt), for the wizard's version record, the
// command-line programs' --version and the packages.

#include <array>
#include <string>

namespace kv {

// Major, minor, patch, build: 7.0.0.1.
const std::array<unsigned, 4>& VersionParts();
// "7.0.0.1".
const std::string& VersionString();

}  // namespace kv
