#pragma once
// Runs kvctl, the program under test, as a user would: its arguments, its
// standard input, what it writes to standard output and standard error, its
// exit status and how long it took. Refuses to run outside
// scripts/netns-run, since kvctl broadcasts.
#include <string>
#include <vector>

namespace kvtest {

struct KvctlRun {
    int exitCode = -1;  // 128 + signal when killed
    std::string out;
    std::string err;
    double seconds = 0;
};

// KVCTL names the program (kv_add_test sets it). With errTerminal its
// standard error is a terminal (a pseudo-terminal), as when a person runs it.
KvctlRun RunKvctl(const std::vector<std::string>& args, const std::string& input = "",
                  int timeoutMs = 30000, bool errTerminal = false);

}  // namespace kvtest
