#pragma once
// kvctl as a function of its arguments and its three standard streams, so
// that main() stays a line and the tests can reach every path.
#include <cstdio>
#include <string>
#include <vector>

namespace kvcli {

struct Io {
    FILE* in = stdin;
    FILE* out = stdout;  // data only
    FILE* err = stderr;  // messages, progress, summaries
    bool inTerminal = false;
    bool outTerminal = false;
    bool errTerminal = false;
};

// args excludes the program name. Returns the exit status (cli/Status.h).
int RunKvctl(const std::vector<std::string>& args, const Io& io);

}  // namespace kvcli
