// kvctl: finds, checks and configures units from a terminal or a script
// (kvctl --help).
#include <unistd.h>

#include "cli/Kvctl.h"
#include "cli/Translate.h"

int main(int argc, char** argv) {
    kvcli::StartTranslation();
    kvcli::Io io;
    io.inTerminal = isatty(STDIN_FILENO);
    io.outTerminal = isatty(STDOUT_FILENO);
    io.errTerminal = isatty(STDERR_FILENO);
    return kvcli::RunKvctl(std::vector<std::string>(argv + 1, argv + argc), io);
}
