#pragma once
// The string table.

#include <string>

namespace res {

// The string with id in the user's language (UTF-8), or an empty string
// when there is none.
std::string LoadString(int id);

}  // namespace res
