// kvunit: plays VEXA units on a network segment (see kvunit --help).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "sim/EventLog.h"
#include "sim/Options.h"
#include "sim/Responder.h"
#include "sim/UnitFile.h"
#include "sim/UnitServer.h"
#include "wire/Version.h"

namespace {

// Reports a bad command line or an unreadable or malformed unit file on stderr with status 2,
// which keeps it apart from the status 1 of a port that cannot be opened.
int BadArguments(const std::string& why) {
    std::fprintf(stderr, "kvunit: %s (see kvunit --help)\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kvsim;
    Options o;
    std::string error;
    // The program name is left out, and an option that cannot be parsed ends the run before any
    // file or socket is touched.
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), o, error))
        return BadArguments(error);
    // Help is checked before version, so a command line that asks for both gets only the usage
    // text.
    if (o.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("kvunit %s\n", kv::VersionString().c_str());
        return 0;
    }

    std::vector<SimUnit> units;
    // A unit file, when one is named, supplies every unit, and the --units count is then not used.
    if (!o.unitFile.empty()) {
        std::ifstream in(o.unitFile);
        if (!in) return BadArguments("cannot read " + o.unitFile + ": " + std::strerror(errno));
        if (!LoadUnits(in, units, error)) return BadArguments(o.unitFile + ": " + error);
    } else {
        units = GenerateUnits(o.units);
    }

    FILE* json = nullptr;
    if (!o.logJson.empty()) {
        json = std::fopen(o.logJson.c_str(), "w");
        if (!json) return BadArguments("cannot write " + o.logJson + ": " + std::strerror(errno));
    }
    // Line by line, so a reader on a pipe sees each exchange as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // With --quiet the log gets no stdout stream, so only the JSON file, if one was named, is left
    // to it.
    EventLog log(o.quiet ? nullptr : stdout, json);

    Behaviour b;
    b.replyDelayMs = o.replyDelayMs;
    b.ackDelayMs = o.ackDelayMs;
    b.noAck = o.noAck;
    b.junkFirst = o.junkFirst;
    b.foreignAck = o.foreignAck;
    b.replyLength = o.replyLength;
    b.strayLength = o.strayLength;
    // The units are moved into the responder, and the local vector is not used again.
    Responder responder(std::move(units), b);
    UnitServer server(responder, log, o.unicast);
    if (!server.Open(error)) {
        std::fprintf(stderr, "kvunit: %s\n", error.c_str());
        if (json) std::fclose(json);
        return 1;
    }
    // The JSON file is closed only after Run returns, so events written during the run are flushed
    // before exit.
    const int status = server.Run();
    if (json) std::fclose(json);
    return status;
}
