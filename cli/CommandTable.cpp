/*
 * Holds the one static table of kvctl's commands, each with its name, summary, operand kind and
 * options, and looks up a command's options by name. Commands that talk to units get --time and
 * --interface from Link ahead of their own options, and set, wifi and apply also take the shared
 * TIMEOUT entry. Both functions return references into function-local statics, so the references
 * stay valid for the whole run.
 */
#include "cli/CommandTable.h"

namespace kvcli {

namespace {

using V = ValueKind;

// The options of every command that talks to units; those that send a
// command add --timeout.
std::vector<OptionDef> Link(std::vector<OptionDef> more) {
    // --time and --interface always come first; the command's own options follow in the order
    // given.
    std::vector<OptionDef> options = {
        {"--time", true, false, V::TEXT, "the longest a scan runs, in seconds"},
        {"--interface", true, true, V::CARD, "send through this network card only"},
    };
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// One definition shared by set, wifi and apply, so all three describe --timeout the same way.
const OptionDef TIMEOUT = {"--timeout", true, false, V::TEXT,
                           "seconds to wait for the acknowledgement"};

}  // namespace

const std::vector<CommandDef>& CommandDefs() {
    // Built once, on the first call, and thread-safe since C++11; doctor is not wrapped in Link,
    // so it takes neither --time nor --interface.
    static const std::vector<CommandDef> commands = {
        {"scan", "list the units that answer, or watch them", Operand::NONE,
         Link({
             {"--format", true, false, V::FORMAT, "how to write the units"},
             {"--watch", false, false, V::TEXT, "scan in rounds and report what changes"},
             {"--interval", true, false, V::TEXT, "watch: seconds from one round to the next"},
             {"--missing", true, false, V::TEXT, "watch: rounds missed before a unit vanishes"},
             {"--count", true, false, V::TEXT, "watch: end after this many events"},
             {"--duration", true, false, V::TEXT, "watch: end after this many seconds"},
         })},
        {"set", "change a unit's address, ports or equipment", Operand::MAC,
         Link({
             TIMEOUT,
             {"--ip", true, false, V::TEXT, "the new IPv4 address"},
             {"--netmask", true, false, V::TEXT, "the new netmask"},
             {"--port", true, true, V::PORT, "serial port N: N=TCP[:TYPE]"},
             {"--dry-run", false, false, V::TEXT, "print the command, send nothing"},
             {"--verify", false, false, V::TEXT, "scan again and compare"},
         })},
        {"wifi", "send a unit its wireless settings", Operand::MAC,
         Link({
             TIMEOUT,
             {"--connection", true, false, V::CONNECTION, "the connection type"},
             {"--user", true, false, V::TEXT, "the user name"},
             {"--password-file", true, false, V::FILE, "read the password from a file"},
             {"--password-stdin", false, false, V::TEXT, "read the password from standard input"},
         })},
        {"apply", "configure every unit of a file", Operand::FILE,
         Link({
             TIMEOUT,
             {"--results", true, false, V::FILE, "write each row's outcome to a file"},
         })},
        {"doctor", "check why units are not found", Operand::NONE, {}},
    };
    return commands;
}

const std::vector<OptionDef>& CommandOptions(const std::string& command) {
    // A linear search by exact name; the first match wins.
    for (const CommandDef& c : CommandDefs())
        if (command == c.name) return c.options;
    // A static empty list, so a name that is no command still gets a reference that stays valid
    // after the return.
    static const std::vector<OptionDef> none;
    return none;
}

}  // namespace kvcli
