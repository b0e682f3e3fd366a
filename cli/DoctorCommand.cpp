#include "cli/Commands.h"
#include "cli/Doctor.h"
#include "cli/Status.h"

namespace kvcli {

int RunDoctor(const std::vector<std::string>& argv, const Io& io) {
    Args args;
    std::string error;
    if (!ParseArgs(argv, CommandOptions("doctor"), args, error))
        return UsageError(io, "doctor", error);
    if (!args.positional.empty())
        return UsageError(io, "doctor", "unexpected argument '" + args.positional[0] + "'");
    int problems = 0;
    for (const CheckSection& section : RunDoctorChecks()) {
        std::fprintf(io.out, "%s\n", section.title.c_str());
        for (const Finding& f : section.findings) {
            const char* mark = f.level == Finding::OK     ? "ok     "
                               : f.level == Finding::NOTE ? "note   "
                                                          : "PROBLEM";
            std::fprintf(io.out, "  %s  %s\n", mark, f.text.c_str());
            if (!f.fix.empty()) std::fprintf(io.out, "           fix: %s\n", f.fix.c_str());
            problems += f.level == Finding::PROBLEM;
        }
    }
    if (problems == 0) {
        std::fprintf(io.out, "\nNothing is wrong that kvctl can see.\n");
        return status::OK;
    }
    std::fprintf(io.out, "\n%d problem%s found.\n", problems, problems == 1 ? "" : "s");
    return status::FAILED;
}

}  // namespace kvcli
