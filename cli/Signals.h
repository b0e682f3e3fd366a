#pragma once
// SIGINT, SIGTERM and SIGHUP as kvctl takes them. While a SignalCatcher
// lives they are caught, so a command can first keep what it holds (a row of
// results, the terminal's echo) and then end by the signal: a shell then
// reports 128 + its number, and a script that runs kvctl stops too.
//
// A loop asks Received(). A wait adds WakeHandle() to its poll(): it becomes
// readable as soon as a signal is caught, even one caught just before the
// poll began. Other blocking calls fail with EINTR, as the handlers do not
// restart them.
//
// A wait that cannot be woken (a library call that retries its poll) is
// Arm()ed instead: a signal then makes the handler itself write the texts
// given and end the process at once.
#include <cstddef>
#include <initializer_list>

namespace kvcli {

// Bytes for the handler to write to a file descriptor: prepared before, since
// a handler may not format or allocate.
struct LastWords {
    int fd;
    const char* data;
    size_t size;
};

class SignalCatcher {
public:
    // One at a time. A signal ignored on entry (nohup's SIGHUP) stays ignored.
    SignalCatcher();
    ~SignalCatcher();  // the previous handlers back
    SignalCatcher(const SignalCatcher&) = delete;
    SignalCatcher& operator=(const SignalCatcher&) = delete;

    // The first signal caught, 0 while none.
    int Received() const;
    // Readable once a signal is caught; for poll().
    int WakeHandle() const;

    // Until Disarm(), a signal makes the handler write each text (at most
    // four; the bytes must stay alive and unchanged) and end the process by
    // it. A signal received before ends the process here, the same way.
    void Arm(std::initializer_list<LastWords> words);
    void Disarm();
};

// Ends the process by sig, as if it had never been caught: stdio flushed,
// the default action restored, the signal raised.
[[noreturn]] void EndBySignal(int sig);

// "SIGINT", "SIGTERM", "SIGHUP"; "a signal" for another.
const char* SignalName(int sig);

}  // namespace kvcli
