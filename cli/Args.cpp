/*
 * Parses a subcommand's arguments against a table of option definitions into an Args, then answers
 * lookups by scanning the options in the order given. ParseArgs walks the list once. Text not
 * starting with '-', a lone "-", and everything after "--" are positional. A value-taking option
 * gets its value from "=value" (long options only) or from the next argument.
 */
#include "cli/Args.h"

#include "cli/Translate.h"

namespace kvcli {

bool Args::Has(const std::string& name) const {
    for (const auto& o : options)
        if (o.first == name) return true;
    return false;
}

// Returns the first occurrence's value; the later values of a repeatable option need Values.
std::optional<std::string> Args::Value(const std::string& name) const {
    for (const auto& o : options)
        if (o.first == name) return o.second;
    return std::nullopt;
}

std::vector<std::string> Args::Values(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& o : options)
        if (o.first == name) values.push_back(o.second);
    return values;
}

bool ParseArgs(const std::vector<std::string>& args, const std::vector<OptionDef>& defs, Args& out,
               std::string& error) {
    Args parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = arg, value;
        bool hasValue = false;
        // Only long options take "=value".
        if (arg.rfind("--", 0) == 0) {
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                hasValue = true;
            }
        }
        const OptionDef* known = nullptr;
        // There is no break, so if two definitions share a name, the last one is used.
        for (const OptionDef& s : defs)
            if (name == s.name) known = &s;
        if (!known) {
            error = Tr("unknown option '{option}'", {{"option", arg}});
            return false;
        }
        if (!known->takesValue && hasValue) {
            error = Tr("option {option} takes no value", {{"option", name}});
            return false;
        }
        if (known->takesValue && !hasValue) {
            if (i + 1 >= args.size()) {
                error = Tr("option {option} needs a value", {{"option", name}});
                return false;
            }
            // The next argument is taken whatever it looks like: "--ip --cards" gives --ip the
            // value "--cards".
            value = args[++i];
        }
        if (!known->repeatable && parsed.Has(name)) {
            error = Tr("option {option} is given twice", {{"option", name}});
            return false;
        }
        parsed.options.emplace_back(name, value);
    }
    // On any error, out is left as it was, since only this line writes it.
    out = std::move(parsed);
    return true;
}

}  // namespace kvcli
