#pragma once
// kvctl's help texts: the program's, and one per subcommand. kvctl(1) says
// the same; keep them in step.
#include <string>

namespace kvcli {

std::string ProgramHelp();
// "" for a name that is no subcommand.
std::string CommandHelp(const std::string& command);

}  // namespace kvcli
