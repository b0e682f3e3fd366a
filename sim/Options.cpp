/*
 * Turns kvunit's command-line arguments into Options and holds its help text. ParseOptions walks
 * the arguments once: it splits "--name=value", finds the name in the OPTIONS table, takes the
 * next argument as the value when the row needs one and none was joined, and lets the row's apply
 * function store it in a Parsed. An apply function reports failure by writing the message into the
 * caller's error string and returning false. Only after every argument has parsed is the
 * --units/--file clash checked and the result copied to out, so out is left as it was on any
 * failure.
 */
#include "sim/Options.h"

#include <cstddef>

namespace kvsim {

namespace {

// Accepts an optional leading '-' and one to nine digits, nothing else: no '+', no spaces, no
// empty text. Nine digits keep v below 10^9, so it cannot overflow a long. Leading zeros count
// toward the nine: "0012" is 12, but "0000000001" is refused. "-5" with min 0 parses to -5 and
// then fails the range check.
bool ParseInt(const std::string& text, long min, long max, long& out) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size() || text.size() - i > 9) return false;
    long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (negative) v = -v;
    if (v < min || v > max) return false;
    out = v;
    return true;
}

// Each fault sets its own field of out, so repeated --fault options add up; a repeated stray or
// wrong-length keeps the last length given.
bool ParseFault(const std::string& value, Options& out, std::string& error) {
    if (value == "junk-first") {
        out.junkFirst = true;
    } else if (value == "foreign-ack") {
        out.foreignAck = true;
    } else if (value == "stray") {
        out.strayLength = DEFAULT_WRONG_LENGTH;
    } else if (value.rfind("stray=", 0) == 0) {
        long n;
        const std::string number = value.substr(6);
        if (!ParseInt(number, 1, MAX_DATAGRAM_LEN, n) || n == 31) {
            error = "--fault stray=N wants N from 1 to " + std::to_string(MAX_DATAGRAM_LEN) +
                    ", other than 31, not '" + number + "'";
            return false;
        }
        out.strayLength = int(n);
    } else if (value == "wrong-length") {
        out.replyLength = DEFAULT_WRONG_LENGTH;
    } else if (value.rfind("wrong-length=", 0) == 0) {
        long n;
        // substr(13) takes what follows "wrong-length=".
        const std::string number = value.substr(13);
        if (!ParseInt(number, 1, MAX_DATAGRAM_LEN, n) || n == 31) {
            error = "--fault wrong-length=N wants N from 1 to " + std::to_string(MAX_DATAGRAM_LEN) +
                    ", other than 31, not '" + number + "'";
            return false;
        }
        out.replyLength = int(n);
    } else {
        error = "unknown fault '" + value +
                "' (known: junk-first, foreign-ack, wrong-length[=N], stray[=N])";
        return false;
    }
    return true;
}

// The parse so far: the options, and what only the final check needs.
struct Parsed {
    // Starts from Options' defaults; rows overwrite only the fields they own.
    Options o;
    // Kept apart from o.units, which has a default, so the final check can tell "--units 1" from
    // no --units at all.
    bool unitsGiven = false;
};

// One option as given on the command line.
struct Given {
    // References to ParseOptions' loop strings and its error string; a Given lives only for one
    // apply call.
    const std::string& name;
    const std::string& value;  // empty for a flag
    std::string& error;
};

// Returns true so flags fit the same apply signature as options that can fail.
bool Set(bool& target) {
    target = true;
    return true;
}

// The range is checked on the long before it narrows to int. For example, "--units abc" fails with
// "--units wants a number of units from 1 to ..., not 'abc'" and leaves target untouched.
bool Number(const Given& g, long min, long max, const char* what, int& target) {
    long v;
    if (!ParseInt(g.value, min, max, v)) {
        g.error = g.name + " wants " + what + " from " + std::to_string(min) + " to " +
                  std::to_string(max) + ", not '" + g.value + "'";
        return false;
    }
    target = int(v);
    return true;
}

// An empty value, as in "--file=", is refused; any other text is taken as given.
bool Path(const Given& g, std::string& target) {
    if (g.value.empty()) {
        g.error = g.name + " needs a path";
        return false;
    }
    target = g.value;
    return true;
}

// apply is a plain function pointer, so the table's captureless lambdas convert to it and OPTIONS
// can be constexpr.
struct OptionRow {
    const char* name;
    bool takesValue;
    bool (*apply)(const Given& g, Parsed& p);
};

// Every option kvunit knows, one a row; UsageText() describes them and is
// kept in step by hand.
constexpr OptionRow OPTIONS[] = {
    {"-h", false, [](const Given&, Parsed& p) { return Set(p.o.help); }},
    {"--help", false, [](const Given&, Parsed& p) { return Set(p.o.help); }},
    {"--version", false, [](const Given&, Parsed& p) { return Set(p.o.version); }},
    {"--units", true,
     [](const Given& g, Parsed& p) {
         // Marked before the number is checked; a bad number stops the whole parse anyway.
         p.unitsGiven = true;
         return Number(g, 1, MAX_UNITS, "a number of units", p.o.units);
     }},
    {"--file", true, [](const Given& g, Parsed& p) { return Path(g, p.o.unitFile); }},
    {"--unicast", false, [](const Given&, Parsed& p) { return Set(p.o.unicast); }},
    {"--reply-delay", true,
     [](const Given& g, Parsed& p) {
         return Number(g, 0, MAX_DELAY_MS, "milliseconds", p.o.replyDelayMs);
     }},
    {"--ack-delay", true,
     [](const Given& g, Parsed& p) {
         return Number(g, 0, MAX_DELAY_MS, "milliseconds", p.o.ackDelayMs);
     }},
    {"--no-ack", false, [](const Given&, Parsed& p) { return Set(p.o.noAck); }},
    {"--fault", true, [](const Given& g, Parsed& p) { return ParseFault(g.value, p.o, g.error); }},
    {"--log-json", true, [](const Given& g, Parsed& p) { return Path(g, p.o.logJson); }},
    {"--quiet", false, [](const Given&, Parsed& p) { return Set(p.o.quiet); }},
};

// Exact, case-sensitive match by linear scan; nullptr for an unknown name.
const OptionRow* FindOption(const std::string& name) {
    for (const OptionRow& row : OPTIONS)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    Parsed p;
    // A later copy of an option overwrites an earlier one: "--units 2 --units 3" gives 3. -h does
    // not stop the parse, so a bad argument after it still fails.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // Only long options take "=value"; "-h=x" is an unknown option.
        if (name.rfind("--", 0) == 0) {
            // Splits at the first '=', so a value may itself contain '=': "--file=a=b" gives the
            // path "a=b". "--units=" gives an empty joined value, which the row then refuses.
            const size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                hasValue = true;
            }
        }
        const OptionRow* row = FindOption(name);
        if (!row) {
            // Quotes the whole argument, "=value" included.
            error = "unknown option '" + args[i] + "'";
            return false;
        }
        if (!row->takesValue && hasValue) {
            error = "option " + name + " takes no value";
            return false;
        }
        if (row->takesValue && !hasValue) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "--file --quiet" uses "--quiet"
            // as the path.
            value = args[++i];
        }
        // error travels by reference inside Given, so apply writes its message straight into the
        // caller's string.
        if (!row->apply(Given{name, value, error}, p)) return false;
    }
    // Checked after the loop, so the order of --units and --file does not matter.
    if (p.unitsGiven && !p.o.unitFile.empty()) {
        error = "--units and --file cannot be combined: the file lists the units";
        return false;
    }
    // out is written only here, after every check has passed.
    out = p.o;
    return true;
}

// Returns a raw string literal, so the pointer stays valid for the whole run and needs no freeing.
const char* UsageText() {
    return R"(Usage: kvunit [OPTIONS]

Plays one or more VEXA units on the network segment it runs in. It answers
each discovery request "KVD" arriving on UDP port 3000 with one 31-byte reply
per unit, and applies and acknowledges the configuration commands "KVS"
(address, netmask, port types, TCP ports) and "KVI" (connection, user name,
password) that name one of its units' MAC addresses; the next search then
shows the new values. Anything else is logged and ignored. It prints one line
for every datagram received or sent and every command applied.

Units (one of; default --units 1):
  --units N            N generated units (1..10000) with MACs 00:0A:3B:00:00:01,
                       00:0A:3B:00:00:02, ... and varied firmware, addresses,
                       netmasks, port types (including A and ;) and ports
                       (4001 upwards, four to a unit, never 5000-5010)
  --file PATH          the units listed in PATH, one a line:
                       MAC FIRMWARE IP NETMASK TYPES PORTS, separated by blanks
    00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004
                       TYPES: four port-type codes ('1'..'9', 'A', ';', '0' for
                       none); PORTS: four TCP ports 0..65535; '#' starts a
                       comment; each MAC at most once; at most 10000 units,
                       lines of at most 1024 bytes, a file of at most 4 MiB

Answers:
  --unicast            send replies and acknowledgements to the sender's
                       address, port 3001 (default: broadcast to
                       255.255.255.255:3001)
  --reply-delay MS     wait MS milliseconds (0..60000) before answering "KVD"
  --ack-delay MS       wait MS milliseconds (0..60000) before acknowledging
  --no-ack             apply commands but never acknowledge them

Faults (--fault may be given more than once):
  --fault junk-first        before the replies to each "KVD", send a 31-byte
                            block beginning "KVJ" (MAC 02:00:00:00:00:00)
  --fault foreign-ack       before each acknowledgement, send a "KVC" reply
                            carrying another MAC: the next unit's, or with one
                            unit, its MAC with the last byte inverted
  --fault wrong-length[=N]  send discovery replies N bytes long instead of 31
                            (1..1472; default 30): cut short, or padded with
                            zero bytes
  --fault stray[=N]         before each discovery reply, send a stray datagram
                            N bytes long (1..1472 but not 31; default 30): the
                            unit's reply with MAC 02:00:00:00:00:00, cut short
                            or padded with zero bytes, so a reader that does
                            not hold to 31 bytes a datagram shows a unit that
                            is not there

Output:
  --log-json PATH      also write each event to PATH as one JSON object a line,
                       flushed line by line (for tests)
  --quiet              print nothing on stdout; errors still go to stderr
  -h, --help           show this help
  --version            print kvunit's version and stop

Options take their value as the next argument or after '=' (--units=3).

Exit status: 0 after SIGINT or SIGTERM; 1 when UDP port 3000 cannot be
opened (another program holds it, or no permission); 2 for bad arguments.

kvunit broadcasts into whatever network it runs in: start it only where that
is meant, such as the segment of a private test network or a bench cable with
nothing else on it.

Examples (the last three as run on a test segment, after $KV_SEGMENT):
  scripts/netns-run sh -c '$KV_SEGMENT build/kvunit --units 3 & build/kvwizard'
      three units and the wizard in a private network of their own
  kvunit --units 1000 --quiet
      a thousand units, printing nothing
  kvunit --file units.txt --unicast --ack-delay 500
      the units of units.txt, answering the sender directly, acknowledging
      half a second late
  kvunit --units 2 --fault foreign-ack --log-json /tmp/kvunit.jsonl
      each acknowledgement preceded by one for the other unit; every event
      logged as JSON
)";
}

}  // namespace kvsim
