#pragma once
// kvctl's commands and their options, in one table. Each command parses its
// command line with the options it finds here, and the shell completions are
// written from the same table at build time (kvcomplete), so a completion
// cannot offer an option that kvctl refuses, nor miss one it takes.
#include <string>
#include <vector>

#include "cli/Args.h"

namespace kvcli {

// What a command takes besides its options.
enum class Operand { NONE, MAC, FILE };

struct CommandDef {
    const char* name;
    const char* summary;  // a few words for a completion menu
    Operand operand;
    // -h and --help are not listed: every command takes them.
    std::vector<OptionDef> options;
};

// In the order kvctl --help lists them.
const std::vector<CommandDef>& CommandDefs();

// The command's options; an empty list for a name that is no command.
const std::vector<OptionDef>& CommandOptions(const std::string& command);

}  // namespace kvcli
