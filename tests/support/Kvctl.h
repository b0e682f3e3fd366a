#pragma once
// Runs kvctl, the program under test, as a user would: its arguments, its
// standard input, what it writes to standard output and standard error, its
// exit status and how long it took. Refuses to run outside
// scripts/netns-run, since kvctl broadcasts.
#include <sys/types.h>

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

// kvctl left running, for a test that acts while it runs: sends it a signal,
// or waits for its prompt.
class KvctlProcess {
public:
    enum Terminal {
        NONE,
        ERR,  // standard error is a terminal
        // Standard input and standard error are the program's controlling
        // terminal, as when a person types at it; input is not used.
        IN_AND_ERR,
    };

    KvctlProcess(const std::vector<std::string>& args, const std::string& input = "",
                 Terminal terminal = NONE);
    ~KvctlProcess();  // kills it if it still runs
    KvctlProcess(const KvctlProcess&) = delete;
    KvctlProcess& operator=(const KvctlProcess&) = delete;

    // False when it could not be started; Finish() then says why in err.
    bool Started() const { return m_pid > 0; }
    // Its process id while it runs (for a benchmark that reads /proc).
    pid_t Pid() const { return m_pid; }
    bool Signal(int sig);
    // IN_AND_ERR: keys typed at its terminal ("\r" is Enter).
    bool Type(const std::string& keys);
    // Until standard error holds text, or timeoutMs has passed.
    bool WaitForErr(const std::string& text, int timeoutMs);
    // Until standard output holds text the given number of times, or
    // timeoutMs has passed.
    bool WaitForOut(const std::string& text, int timeoutMs, size_t times = 1);
    // What standard output has shown so far.
    const std::string& Out() const { return m_run.out; }
    // Closes the test's end of standard output, as a reader that has gone
    // (`| head`) does.
    void CloseOut();
    // Waits for the end (SIGKILL after timeoutMs, counted from the start).
    KvctlRun Finish(int timeoutMs = 30000);
    // IN_AND_ERR: whether the terminal echoes what is typed, as the program
    // left it. Read after Finish().
    bool TerminalEchoes() const;

private:
    void Pump(int timeoutMs);

    Terminal m_terminal;
    pid_t m_pid = -1;
    int m_out = -1, m_err = -1;
    int m_terminalHandle = -1;  // IN_AND_ERR: the terminal's program end, kept to read its settings
    bool m_outOpen = false, m_errOpen = false;
    double m_start = 0;
    KvctlRun m_run;
};

}  // namespace kvtest
