/*
 * Runs the kvctl command line. RunKvctl hands the arguments to Dispatch, which answers help and
 * --version itself, rejects unknown commands and options, and prints a command's help when -h or
 * --help comes before "--". Otherwise Dispatch runs the command's Run function. Afterwards
 * RunKvctl flushes the data stream, and a failed write turns a successful status into a failure.
 */
#include "cli/Kvctl.h"

#include <cerrno>
#include <cstring>

#include "cli/Commands.h"
#include "cli/Help.h"
#include "cli/Status.h"
#include "cli/Translate.h"
#include "wire/Version.h"

namespace kvcli {

namespace {

// Scanning stops at "--", so a "-h" after it is an argument: ["key", "--", "-h"] gives false.
bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--") return false;
        if (a == "-h" || a == "--help") return true;
    }
    return false;
}

}  // namespace

namespace {

int Dispatch(const std::vector<std::string>& args, const Io& io);

}  // namespace

int RunKvctl(const std::vector<std::string>& args, const Io& io) {
    const int status = Dispatch(args, io);
    // Data that never reached its file is a failure, whatever was done.
    if (std::fflush(io.out) != 0 || std::ferror(io.out)) {
        // errno is saved at once, before strerror, Tr or Say can change it.
        const int error = errno;
        Say(io, Tr("cannot write standard output: {reason}", {{"reason", std::strerror(error)}}));
        // A status that already failed is kept as the cause; only OK becomes FAILED.
        return status == status::OK ? status::FAILED : status;
    }
    return status;
}

namespace {

int Dispatch(const std::vector<std::string>& args, const Io& io) {
    if (args.empty())
        return UsageError(io, "", Tr("which command? scan, set, wifi, apply or doctor"));
    const std::string& command = args[0];
    if (command == "-h" || command == "--help" || command == "help") {
        // "help set" prints set's help. An empty string from CommandHelp means there is no such
        // command.
        const std::string help = args.size() > 1 ? CommandHelp(args[1]) : ProgramHelp();
        if (help.empty()) return UsageError(io, "", Tr("no command '{name}'", {{"name", args[1]}}));
        std::fputs(help.c_str(), io.out);
        return status::OK;
    }
    if (command == "--version") {
        std::fprintf(io.out, "kvctl %s\n", kv::VersionString().c_str());
        return status::OK;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // CommandHelp also serves as the list of known commands: a name without help is unknown.
    const std::string help = CommandHelp(command);
    if (help.empty()) {
        // rfind at position 0 is a prefix test: "-x" is reported as an option, "foo" as a command.
        if (command.rfind("-", 0) == 0)
            return UsageError(io, "", Tr("unknown option '{option}'", {{"option", command}}));
        return UsageError(io, "", Tr("unknown command '{name}'", {{"name", command}}));
    }
    if (AsksForHelp(rest)) {
        std::fputs(help.c_str(), io.out);
        return status::OK;
    }
    if (command == "scan") return RunScan(rest, io);
    if (command == "set") return RunSet(rest, io);
    if (command == "wifi") return RunWifi(rest, io);
    if (command == "apply") return RunApply(rest, io);
    // Any other name that has help runs doctor.
    return RunDoctor(rest, io);
}

}  // namespace

}  // namespace kvcli
