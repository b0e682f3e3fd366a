// kvcomplete: writes kvctl's shell completions at build time, so that what
// they offer comes from the same tables kvctl reads and cannot drift:
//
//   kvcomplete bash|zsh|fish TEMPLATE OUTPUT TYPE_WORDS CONNECTION_WORDS
//
// TEMPLATE's line "# @KVCTL@" is replaced by the shell's definitions of the
// commands with their options (cli/CommandTable), what each option's value
// is, the --format values (cli/UnitTable) and the equipment-type and
// connection names. Those two come as kvnames writes them from wire/
// (`kvnames words types`): single-quoted words that all three shells read
// back as the same names. OUTPUT is written whole or not at all.
//
// Exit status: 0 written; 1 a file could not be read or written; 2 bad
// arguments.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/UnitTable.h"

namespace {

using kvcli::CommandDef;
using kvcli::OptionDef;
using kvcli::ValueKind;

constexpr const char* MARKER = "# @KVCTL@";
enum class Shell { BASH, ZSH, FISH };

// A word in single quotes, as bash and zsh read it.
std::string Quoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The same for fish, which reads \' and \\ inside single quotes.
std::string FishQuoted(const std::string& s) {
    std::string out = "'";
    for (const char c : s) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

const char* KindName(const OptionDef& o) {
    if (!o.takesValue) return "flag";
    switch (o.value) {
        case ValueKind::TEXT:
            return "text";
        case ValueKind::FORMAT:
            return "format";
        case ValueKind::CARD:
            return "card";
        case ValueKind::CONNECTION:
            return "connection";
        case ValueKind::PORT:
            return "port";
        case ValueKind::FILE:
            return "file";
    }
    return "text";
}

const char* OperandName(const CommandDef& c) {
    switch (c.operand) {
        case kvcli::Operand::MAC:
            return "mac";
        case kvcli::Operand::FILE:
            return "file";
        case kvcli::Operand::NONE:
            return "";
    }
    return "";
}

// kvctl takes the connection in any case; its help writes it in lower case.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Every option's kind, once per name: an option of two commands must take
// the same kind of value in both, or one completion would be wrong.
bool OptionKinds(std::vector<std::pair<std::string, std::string>>& kinds) {
    for (const CommandDef& c : kvcli::CommandDefs()) {
        for (const OptionDef& o : c.options) {
            bool known = false;
            for (const auto& [name, kind] : kinds) {
                if (name != o.name) continue;
                known = true;
                if (kind != KindName(o)) {
                    std::cerr << "kvcomplete: " << o.name << " takes two kinds of value\n";
                    return false;
                }
            }
            if (!known) kinds.emplace_back(o.name, KindName(o));
        }
    }
    return true;
}

// bash and zsh read the same definitions: arrays, and a function that says
// what an option's value is.
bool ShellBlock(Shell shell, const std::string& types, const std::string& connections,
                std::ostream& o) {
    o << "# Written by kvcomplete from kvctl's command table and wire/'s names at build\n"
         "# time: change those, not this.\n";
    o << "_kvctl_commands=(";
    for (const CommandDef& c : kvcli::CommandDefs())
        o << (&c == &kvcli::CommandDefs()[0] ? "" : " ") << c.name;
    o << ")\n";
    o << "_kvctl_formats=(";
    for (const auto& f : kvcli::FormatNames())
        o << (&f == &kvcli::FormatNames()[0] ? "" : " ") << f.name;
    o << ")\n";
    o << "_kvctl_types=(" << types << ")\n";
    o << "_kvctl_connections=(" << Lower(connections) << ")\n";
    for (const CommandDef& c : kvcli::CommandDefs()) {
        o << "_kvctl_options_" << c.name << "=(";
        for (const OptionDef& opt : c.options) o << opt.name << " ";
        o << "--help)\n";
        o << "_kvctl_operand_" << c.name << "=" << OperandName(c) << "\n";
        if (shell == Shell::ZSH) {
            // What a menu shows beside each option.
            o << "_kvctl_shown_" << c.name << "=(";
            for (const OptionDef& opt : c.options)
                o << Quoted(std::string(opt.name) + "  -- " + opt.summary) << " ";
            o << Quoted("--help  -- this command's help") << ")\n";
        }
    }
    if (shell == Shell::ZSH) {
        o << "_kvctl_shown_commands=(";
        for (const CommandDef& c : kvcli::CommandDefs())
            o << (&c == &kvcli::CommandDefs()[0] ? "" : " ")
              << Quoted(std::string(c.name) + "  -- " + c.summary);
        o << ")\n";
    }
    std::vector<std::pair<std::string, std::string>> kinds;
    if (!OptionKinds(kinds)) return false;
    o << "# What an option's value is: flag (none), text (nothing to offer), format,\n"
         "# card, connection, port (N=TCP[:TYPE]) or file; \"\" for no option of kvctl.\n"
         "_kvctl_kind() {\n"
         "    case $1 in\n";
    for (const auto& [name, kind] : kinds) o << "        " << name << ") REPLY=" << kind << " ;;\n";
    o << "        *) REPLY= ;;\n"
         "    esac\n"
         "}\n";
    return true;
}

// fish declares each completion with `complete`: one line per command and
// per option, with the condition that the command has been typed.
bool FishBlock(const std::string& types, const std::string& connections, std::ostream& o) {
    o << "# Written by kvcomplete from kvctl's command table and wire/'s names at build\n"
         "# time: change those, not this.\n";
    o << "set -g __kvctl_types " << types << "\n";
    o << "set -g __kvctl_connections " << Lower(connections) << "\n";
    o << "set -g __kvctl_commands";
    for (const CommandDef& c : kvcli::CommandDefs()) o << " " << c.name;
    o << "\n";
    std::vector<std::pair<std::string, std::string>> kinds;
    if (!OptionKinds(kinds)) return false;
    o << "set -g __kvctl_valued";
    for (const auto& [name, kind] : kinds)
        if (kind != "flag") o << " " << name;
    o << "\n";
    for (const CommandDef& c : kvcli::CommandDefs())
        o << "complete -c kvctl -n __kvctl_wants_command -a " << c.name << " -d "
          << FishQuoted(c.summary) << "\n";
    std::string formats;
    for (const auto& f : kvcli::FormatNames())
        formats += (formats.empty() ? "" : " ") + std::string(f.name);
    for (const CommandDef& c : kvcli::CommandDefs()) {
        const std::string when = "-n '__kvctl_command_is " + std::string(c.name) + "'";
        for (const OptionDef& opt : c.options) {
            o << "complete -c kvctl " << when << " -l " << std::string(opt.name).substr(2);
            switch (opt.value) {
                case ValueKind::FORMAT:
                    o << " -x -a " << FishQuoted(formats);
                    break;
                case ValueKind::CARD:
                    o << " -x -a '(__kvctl_cards)'";
                    break;
                case ValueKind::CONNECTION:
                    o << " -x -a '(printf \"%s\\n\" $__kvctl_connections)'";
                    break;
                case ValueKind::PORT:
                    o << " -x -a '(__kvctl_port_values)'";
                    break;
                case ValueKind::FILE:
                    o << " -r -F";
                    break;
                case ValueKind::TEXT:
                    if (opt.takesValue) o << " -x";
                    break;
            }
            o << " -d " << FishQuoted(opt.summary) << "\n";
        }
        o << "complete -c kvctl " << when << " -s h -l help -d "
          << FishQuoted("this command's help") << "\n";
        if (c.operand == kvcli::Operand::MAC)
            o << "complete -c kvctl -n '__kvctl_command_is " << c.name
              << "; and __kvctl_wants_operand' -a '(__kvctl_macs)'\n";
        if (c.operand == kvcli::Operand::FILE)
            o << "complete -c kvctl -n '__kvctl_command_is " << c.name
              << "; and __kvctl_wants_operand' -F\n";
    }
    return true;
}

int Usage() {
    std::cerr << "usage: kvcomplete bash|zsh|fish TEMPLATE OUTPUT TYPE_WORDS CONNECTION_WORDS\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 5) return Usage();
    Shell shell;
    if (args[0] == "bash") {
        shell = Shell::BASH;
    } else if (args[0] == "zsh") {
        shell = Shell::ZSH;
    } else if (args[0] == "fish") {
        shell = Shell::FISH;
    } else {
        return Usage();
    }
    const std::string& templatePath = args[1];
    const std::string& outputPath = args[2];
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        std::cerr << "kvcomplete: cannot read " << templatePath << "\n";
        return 1;
    }
    std::ostringstream out;
    int markers = 0;
    for (std::string line; std::getline(in, line);) {
        if (line != MARKER) {
            out << line << "\n";
            continue;
        }
        ++markers;
        const bool ok = shell == Shell::FISH ? FishBlock(args[3], args[4], out)
                                             : ShellBlock(shell, args[3], args[4], out);
        if (!ok) return 1;
    }
    if (markers != 1) {
        std::cerr << "kvcomplete: " << templatePath << " holds the line \"" << MARKER << "\" "
                  << markers << " times, not once\n";
        return 1;
    }
    // Written whole or not at all, so a failed build leaves no half file.
    const std::string temporary = outputPath + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) {
            std::cerr << "kvcomplete: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outputPath.c_str()) != 0) {
        std::cerr << "kvcomplete: cannot write " << outputPath << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
