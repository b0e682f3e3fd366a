#pragma once
// The string table.

#include <string>

namespace res {

// The string with id, or an empty string when there is none.
std::string LoadString(int id);

}  // namespace res
