/*
 * Implements kvctl wifi. It reads a unit's MAC, the connection kind, a user name, and a password
 * taken from a file, a hidden terminal prompt or piped standard input. Both texts are checked
 * against what the unit's fixed-length field takes, and then the unit is found and one
 * wireless-settings command is exchanged with it. Every argument and text check comes before any
 * network traffic, so a refused text never leads to the command being sent. The result is a usage
 * error for bad arguments, status::REFUSED for unacceptable text, status::NETWORK when the command
 * could not be sent, status::FAILED without an acknowledgment, or the status of whichever earlier
 * step failed.
 */
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/Commands.h"
#include "cli/Exchange.h"
#include "cli/Signals.h"
#include "cli/Status.h"
#include "cli/Translate.h"
#include "wire/Commands.h"

namespace kvcli {

namespace {

// More than any field can take, so an over-long password is told apart
// without reading a whole file into memory.
constexpr size_t READ_LIMIT = 4096;

// Reads 512-byte pieces until end of file or until more than READ_LIMIT bytes are held, so the
// text can run at most one piece past the limit; FieldBytes then reports it as over READ_LIMIT.
// Returns false only on a read error, so an empty file gives true with empty text.
bool ReadAtMost(FILE* in, std::string& text) {
    text.clear();
    char buf[512];
    size_t n;
    while (text.size() <= READ_LIMIT && (n = std::fread(buf, 1, sizeof buf, in)) > 0)
        text.append(buf, n);
    return !std::ferror(in);
}

// Blocking terminal calls may be interrupted by the signals now caught.
void SetTerminal(int fd, const termios& t) {
    // TCSAFLUSH also discards input typed but not yet read. Only EINTR is retried; any other error
    // is left as it is.
    while (tcsetattr(fd, TCSAFLUSH, &t) != 0 && errno == EINTR) {}
}

// One line typed at the terminal, not echoed, its line end kept. A signal
// while it waits (Ctrl-C, a closed terminal, kill) ends the wait; the echo
// comes back either way, and signal says which one came (0 when none).
bool ReadHidden(const Io& io, const std::string& prompt, std::string& text, int& signal) {
    // The catcher is set before the terminal changes, so a signal wakes the poll below through
    // WakeHandle and the loop ends before the echo is restored.
    SignalCatcher signals;
    const int fd = fileno(io.in);
    termios old{};
    // When tcgetattr fails, for example on input that is not a terminal, nothing is hidden and
    // nothing is restored.
    const bool hide = tcgetattr(fd, &old) == 0;
    if (hide) {
        termios quiet = old;
        quiet.c_lflag &= tcflag_t(~ECHO);
        SetTerminal(fd, quiet);
    }
    std::fputs(prompt.c_str(), io.err);
    std::fflush(io.err);
    text.clear();
    bool read = true;
    while (!signals.Received() && text.find('\n') == std::string::npos &&
           text.size() <= READ_LIMIT) {
        pollfd p[2] = {{fd, POLLIN, 0}, {signals.WakeHandle(), POLLIN, 0}};
        // The poll has no timeout. EINTR goes round the loop to recheck Received.
        if (poll(p, 2, -1) < 0 && errno != EINTR) {
            read = false;
            break;
        }
        // POLLHUP and POLLERR are passed on to read, so that read returns the end of input or the
        // error instead of the loop spinning.
        if (signals.Received() || !(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) read = false;
        if (n <= 0) break;  // an error, or the end of input (Ctrl-D)
        text.append(buf, size_t(n));
    }
    // Bytes typed after the first newline are cut off; the newline stays for DropLineEnd.
    if (const size_t end = text.find('\n'); end != std::string::npos) text.resize(end + 1);
    if (hide) SetTerminal(fd, old);
    // With echo off, the user's Enter printed no newline, so this ends the prompt's line.
    std::fputs("\n", io.err);
    signal = signals.Received();
    return read;
}

// A file saved on another system ends its line with CR LF; one line end is
// dropped, whichever, and anything else stays to be checked.
void DropLineEnd(std::string& text) {
    // "pass\r\n" becomes "pass". Only one line end is dropped, so "pass\n\n" keeps a newline for
    // FieldBytes to check.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) {
        text.resize(text.size() - 2);
    } else if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
}

enum class Field { USER_NAME, PASSWORD };

// The text as the unit's 30-byte field takes it, held to what the wizard's
// field lets be typed; false with the reason, which never quotes the text.
// Each reason is a sentence of its own for each field, since a language may
// need another article or ending for each.
bool FieldBytes(Field field, const std::string& utf8, std::string& bytes, std::string& why) {
    // The checks run in order: conversion to Latin-1, then each byte against IsWirelessTextByte,
    // then the length against WIRELESS_FIELD_LEN. The first failure sets why and returns.
    const bool user = field == Field::USER_NAME;
    std::string reason;
    if (!Latin1FromUtf8(utf8, bytes, reason)) {
        why = user ? Tr("the user name cannot be sent: {reason}", {{"reason", reason}})
                   : Tr("the password cannot be sent: {reason}", {{"reason", reason}});
        return false;
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if (kv::IsWirelessTextByte(b)) continue;
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", b);
        // The position counts from 1 and equals the character's position, since Latin-1 takes one
        // byte a character.
        const Fill at = {{"n", std::to_string(i + 1)}, {"code", code}};
        if (b == kv::WIRELESS_FILL_BYTE) {
            why = user ? Tr("the user name holds the byte 0x04 (character {n}), which a unit "
                            "takes for the end of the text",
                            at)
                       : Tr("the password holds the byte 0x04 (character {n}), which a unit "
                            "takes for the end of the text",
                            at);
        } else {
            why = user ? Tr("the user name holds the control character {code} (character {n}), "
                            "which the wizard's field does not take",
                            at)
                       : Tr("the password holds the control character {code} (character {n}), "
                            "which the wizard's field does not take",
                            at);
        }
        return false;
    }
    if (bytes.size() > size_t(kv::WIRELESS_FIELD_LEN)) {
        // A text longer than READ_LIMIT may have been cut by ReadAtMost, so its true length is
        // unknown and the message gives the limit as a lower bound.
        const bool over = bytes.size() > READ_LIMIT;
        const Fill sizes = {{"n", std::to_string(over ? READ_LIMIT : bytes.size())},
                            {"max", std::to_string(kv::WIRELESS_FIELD_LEN)}};
        if (over) {
            why = user ? Tr("the user name is more than {n} characters long; a unit takes at "
                            "most {max} (the wizard would cut it; kvctl does not)",
                            sizes)
                       : Tr("the password is more than {n} characters long; a unit takes at "
                            "most {max} (the wizard would cut it; kvctl does not)",
                            sizes);
        } else {
            why = user ? Tr("the user name is {n} characters long; a unit takes at most {max} "
                            "(the wizard would cut it; kvctl does not)",
                            sizes)
                       : Tr("the password is {n} characters long; a unit takes at most {max} "
                            "(the wizard would cut it; kvctl does not)",
                            sizes);
        }
        return false;
    }
    return true;
}

}  // namespace

int RunWifi(const std::vector<std::string>& argv, const Io& io) {
    Args args;
    std::string error;
    // Argument errors are reported before anything is read or sent.
    if (!ParseArgs(argv, CommandOptions("wifi"), args, error)) return UsageError(io, "wifi", error);
    Mac mac;
    if (const int s = ReadMacArgument(io, "wifi", args, mac); s != status::OK) return s;

    kv::WirelessSettings w;
    std::memcpy(w.macAddress, mac.data(), 6);
    const auto connection = args.Value("--connection");
    if (!connection) return UsageError(io, "wifi", Tr("--connection wireless|ethernet is needed"));
    std::string lower = *connection;
    // ASCII lower-casing, so "Wireless" and "ETHERNET" are taken.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (lower == "wireless") {
        // The connection index is 0 for wireless and 1 for ethernet.
        w.connectionIndex = 0;
    } else if (lower == "ethernet") {
        w.connectionIndex = 1;
    } else {
        return UsageError(
            io, "wifi",
            Tr("--connection is wireless or ethernet, not '{value}'", {{"value", *connection}}));
    }
    const auto user = args.Value("--user");
    if (!user) return UsageError(io, "wifi", Tr("--user NAME is needed"));
    const auto file = args.Value("--password-file");
    // True both when both sources are given and when neither is, so exactly one password source is
    // required.
    if (file.has_value() == args.Has("--password-stdin"))
        return UsageError(io, "wifi",
                          Tr("the password comes from --password-file FILE or --password-stdin "
                             "(one of them), never from the command line"));
    LinkOptions link;
    if (const int s = ReadLinkOptions(io, "wifi", args, link); s != status::OK) return s;

    std::string typed;
    if (file) {
        FILE* in = std::fopen(file->c_str(), "rb");
        if (!in) {
            // errno is saved before Tr or UsageError can change it.
            const int error = errno;
            return UsageError(io, "wifi",
                              Tr("cannot read {file}: {reason}",
                                 {{"file", *file}, {"reason", std::strerror(error)}}));
        }
        const bool read = ReadAtMost(in, typed);
        std::fclose(in);
        if (!read) return UsageError(io, "wifi", Tr("cannot read {file}", {{"file", *file}}));
    } else if (io.inTerminal) {
        int signal = 0;
        const bool read =
            ReadHidden(io, Tr("Password for {mac}: ", {{"mac", MacText(mac)}}), typed, signal);
        if (signal) EndBySignal(signal);  // the terminal echoes again
        if (!read)
            return UsageError(io, "wifi", Tr("cannot read the password from standard input"));
    } else if (!ReadAtMost(io.in, typed)) {
        return UsageError(io, "wifi", Tr("cannot read the password from standard input"));
    }
    // The user name comes from the command line and keeps any line end; only the password is
    // trimmed.
    DropLineEnd(typed);

    std::string why;
    // The password is checked only if the user name passes, so why holds the first reason found.
    if (!FieldBytes(Field::USER_NAME, *user, w.userName, why) ||
        !FieldBytes(Field::PASSWORD, typed, w.password, why)) {
        Say(io, NothingSent(why));
        return status::REFUSED;
    }

    FoundUnit unit;
    // The unit must be found through link's cards before the command is built and sent; on failure
    // its status is returned and the wireless command never goes out.
    if (const int s = FindUnit(io, mac, link, unit); s != status::OK) return s;
    const kv::WirelessCommand command = kv::BuildWirelessCommand(w);
    const ExchangeReport r =
        ExchangeCommand(command.data(), int(command.size()), mac, link.cards, link.timeout);
    // Only NOT_SENT counts as a network failure. Any other outcome short of an acknowledgment may
    // still have reached the unit, so the message says so and the status is FAILED.
    if (r.outcome == ExchangeReport::NOT_SENT) {
        Say(io, MacText(mac) + ": " + r.error);
        return status::NETWORK;
    }
    if (r.outcome != ExchangeReport::ACKNOWLEDGED) {
        Say(io, Tr("{mac}: {reason}; the command may still have reached it",
                   {{"mac", MacText(mac)}, {"reason", FailureReason(r, link.timeout)}}));
        return status::FAILED;
    }
    // The confirmation is printed only on a terminal, so a script sees just the exit status.
    if (io.errTerminal)
        Say(io, Tr("{mac}: wireless settings acknowledged", {{"mac", MacText(mac)}}));
    return status::OK;
}

}  // namespace kvcli
