#pragma once
// A subcommand's command line: options by name, in the manner of getopt_long
// ("--ip A.B.C.D" or "--ip=A.B.C.D"; "--" ends the options), and the
// positional arguments.
#include <optional>
#include <string>
#include <vector>

namespace kvcli {

// What an option's value is, so that a shell completion knows what to offer
// for it (cli/CommandTable.h).
enum class ValueKind {
    TEXT,        // anything: nothing is offered
    FORMAT,      // a name of FormatNames() (cli/UnitTable.h)
    CARD,        // a network card's name
    CONNECTION,  // a wireless connection type
    PORT,        // N=TCP[:TYPE], with the equipment-type names
    FILE,        // a path
};

struct OptionDef {
    const char* name;  // "--ip", or "-h"
    bool takesValue;
    bool repeatable;  // otherwise a second use is an error
    ValueKind value = ValueKind::TEXT;
    const char* summary = "";  // a few words for a completion menu
};

struct Args {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;  // in the order given

    bool Has(const std::string& name) const;
    std::optional<std::string> Value(const std::string& name) const;
    std::vector<std::string> Values(const std::string& name) const;
};

// False with a one-line reason.
bool ParseArgs(const std::vector<std::string>& args, const std::vector<OptionDef>& defs, Args& out,
               std::string& error);

}  // namespace kvcli
