/*
 * Runs kvctl doctor: it rejects any option error or positional argument, prints each section from
 * RunDoctorChecks with a mark per finding and its fix beneath, then returns status::OK when no
 * finding is a PROBLEM and status::FAILED otherwise.
 */
#include "cli/Commands.h"
#include "cli/Doctor.h"
#include "cli/Status.h"
#include "cli/Translate.h"

#include <algorithm>

namespace kvcli {

int RunDoctor(const std::vector<std::string>& argv, const Io& io) {
    Args args;
    std::string error;
    if (!ParseArgs(argv, CommandOptions("doctor"), args, error))
        return UsageError(io, "doctor", error);
    if (!args.positional.empty())
        return UsageError(io, "doctor",
                          Tr("unexpected argument '{text}'", {{"text", args.positional[0]}}));
    // The marks in a column as wide as the widest, the fixes under the texts.
    const std::string marks[] = {TrC("doctor mark", "ok"), TrC("doctor mark", "note"),
                                 TrC("doctor mark", "PROBLEM")};
    size_t width = 0;
    for (const std::string& m : marks) width = std::max(width, TextWidth(m));
    // Two spaces, the mark column and two more spaces, so a fix line starts under the finding's
    // text; with a widest mark of 7 columns that is 11 spaces.
    const std::string indent(2 + width + 2, ' ');
    int problems = 0;
    for (const CheckSection& section : RunDoctorChecks()) {
        std::fprintf(io.out, "%s\n", section.title.c_str());
        for (const Finding& f : section.findings) {
            // Indexed by the level, so the array's order must stay OK, NOTE, PROBLEM as in
            // Finding::Level.
            const std::string& mark = marks[f.level];
            std::fprintf(io.out, "  %s%s  %s\n", mark.c_str(),
                         std::string(width - TextWidth(mark), ' ').c_str(), f.text.c_str());
            if (!f.fix.empty())
                std::fprintf(io.out, "%s%s\n", indent.c_str(),
                             Tr("fix: {fix}", {{"fix", f.fix}}).c_str());
            // The comparison adds 1 for each PROBLEM and 0 for OK or NOTE.
            problems += f.level == Finding::PROBLEM;
        }
    }
    if (problems == 0) {
        std::fprintf(io.out, "\n%s\n", Tr("Nothing is wrong that kvctl can see.").c_str());
        return status::OK;
    }
    std::fprintf(io.out, "\n%s\n",
                 TrN("{n} problem found.", "{n} problems found.", (unsigned long)problems).c_str());
    return status::FAILED;
}

}  // namespace kvcli
