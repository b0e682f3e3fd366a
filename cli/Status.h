#pragma once
// kvctl's exit statuses, one meaning each, so a script can tell "no unit"
// from a failure. kvctl --help and kvctl(1) list them; keep the three in step.

namespace kvcli::status {

constexpr int OK = 0;  // everything asked was done
// A unit did not acknowledge; apply: a row failed; doctor: a problem; or the
// output could not be written.
constexpr int FAILED = 1;
constexpr int USAGE = 2;     // the command line could not be understood
constexpr int NO_UNIT = 3;   // scan: no unit answered; set, wifi: the unit did not answer
constexpr int REFUSED = 4;   // settings, a password or a file refused; nothing was sent
constexpr int NETWORK = 5;   // UDP port 3001 could not be opened, or a card cannot be used
constexpr int MISMATCH = 6;  // set --verify: acknowledged, but the unit reports other values
// Ended by signal N: a shell reports 128 + N. kvctl ends by the signal itself
// (cli/Signals.h), once apply has kept its results and the prompt the echo.

}  // namespace kvcli::status
