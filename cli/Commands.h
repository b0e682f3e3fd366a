#pragma once
// The subcommands and what they share: each takes its own arguments (after
// the subcommand's name) and returns the exit status.
#include <string>
#include <vector>

#include "cli/Args.h"
#include "cli/CommandTable.h"
#include "cli/Kvctl.h"
#include "cli/Scanner.h"
#include "wire/Protocol.h"

namespace kvcli {

int RunScan(const std::vector<std::string>& args, const Io& io);
int RunSet(const std::vector<std::string>& args, const Io& io);
int RunWifi(const std::vector<std::string>& args, const Io& io);
int RunApply(const std::vector<std::string>& args, const Io& io);
int RunDoctor(const std::vector<std::string>& args, const Io& io);

// "kvctl set: why (see kvctl set --help)", and status::USAGE.
int UsageError(const Io& io, const std::string& command, const std::string& why);
// "--time wants seconds from 0.1 to 600, not 'given'"
std::string SecondsWanted(const char* option, const char* min, const char* max,
                          const std::string& given);
// "kvctl: message"
void Say(const Io& io, const std::string& message);
// The message, then that nothing was sent: "...; nothing was sent", or
// "... Nothing was sent." after a sentence.
std::string NothingSent(const std::string& message);

struct LinkOptions {
    double scanSeconds = 2.0;                   // --time
    double timeout = kv::ACK_WAIT_MS / 1000.0;  // --timeout
    CardChoice cards;                           // --interface
};

// Reads --time, --timeout (when allowed) and --interface. status::OK, or
// the status after telling why.
int ReadLinkOptions(const Io& io, const std::string& command, const Args& args, LinkOptions& out);

// The subcommand's MAC argument; status::OK or status::USAGE after telling why.
int ReadMacArgument(const Io& io, const std::string& command, const Args& args, Mac& out);

// A short scan for one unit, ended as soon as it answers. status::OK with
// its reply, or status::NO_UNIT / status::NETWORK after telling why.
int FindUnit(const Io& io, const Mac& mac, const LinkOptions& link, FoundUnit& out);

// Tells what a scan ignored or lost, when it did.
void ReportScanTrouble(const Io& io, const ScanReport& report);

}  // namespace kvcli
