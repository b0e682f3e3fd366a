/*
 * Builds kvctl's help texts as plain strings: ProgramHelp for the program as a whole, and
 * CommandHelp for one subcommand chosen by its exact name. Each paragraph goes through Tr on its
 * own and ends in a newline, so the "\n" placed between paragraphs gives exactly one blank line.
 * Pieces that appear in several texts (the usage head, the column list, the network options, the
 * note on waiting for port 3001, the equipment list) come from shared helpers, so every help that
 * uses them prints the same translated words. Nothing here reads options or state; the strings
 * depend only on Tr and on the equipment names.
 */
#include "cli/Help.h"

#include <vector>

#include "cli/Translate.h"
#include "cli/Values.h"
#include "wire/Codes.h"
#include "wire/Names.h"

namespace kvcli {

namespace {

// The help is translated a paragraph at a time; the command lines in it,
// the option names, the column names and the equipment names stay as kvctl
// reads them.

// "Usage: " and the command's forms, each line after the first under the
// first; lines hold their own indentation past that.
std::string Usage(const std::vector<const char*>& lines) {
    //: Followed by kvctl's command line; the lines after it are aligned under it.
    const std::string head = Tr("Usage:") + " ";
    // Built line by line; each form gets its own trailing newline, so the result can be joined
    // directly to a paragraph after a "\n" separator.
    std::string text;
    // The first form follows the translated head. Every later form is padded by TextWidth(head)
    // spaces, so it starts in the same column as the first. For example, with "Usage: " (7 wide),
    // scan's watch lines start 7 columns in and then keep their own 11 spaces, which sit under
    // "scan " of "kvctl scan".
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? head : std::string(TextWidth(head), ' ')) + lines[i] + "\n";
    // An empty list gives "" and not a bare head.
    return text;
}

// Used by both ProgramHelp and scan's help, so the column list the top-level help prints is the
// same as the one under scan.
std::string Columns() {
    //: Keep the column names (mac, firmware, ...): kvctl writes and reads
    //: them so in every language.
    return Tr(R"(CSV columns and JSON fields (scan writes them, apply reads them back):
  mac        the unit's MAC address, 00:0A:3B:F1:02:7C; apply: which unit
  firmware   the firmware version, 4.12 (read-only)
  ip         the unit's IPv4 address
  netmask    its netmask
  port1, port2, port3, port4
             the TCP port of serial port 1, 2, 3, 4 (a number in JSON)
  type1, type2, type3, type4
             the equipment on serial port 1, 2, 3, 4: its name in the list
             below, or 0xNN for a code that stands for no entry (0x30: none
             chosen)
  card       the network card the unit answered on (read-only)
The CSV starts with a header line of these names; the JSON is an array of
objects with these fields, one per unit, in answer order; JSON lines (jsonl)
are the same objects, one a line.
)");
}

// Appended directly after each command's own options, with no separator, in the helps for scan,
// set, wifi and apply. It therefore starts with the same two-space indent and keeps the same
// 22-character explanation column as the option lines it joins. The -h line is added after it.
std::string NetworkOptions() {
    //: Keep the option names and their values' names in capitals, and the
    //: column where the explanations start.
    return Tr(R"(  --time SECONDS      the longest a scan runs (default 2; 0.1 to 600)
  --interface NAME    send through this network card only, and take answers
                      from it only (repeatable); by default every card that
                      is up and can broadcast
)");
}

// Shared by the scan, set, wifi and apply helps. Each places it after a blank line and before a
// "\n" separator, so it stands as a paragraph of its own.
std::string PortWait() {
    // The 5 s and status 5 here must agree with the exit-status paragraphs that also name status 5
    // for port 3001.
    return Tr(R"(UDP port 3001 is held by one program at a time. When another holds it (a
watch, between its rounds, lets it go), kvctl waits for it, up to 5 s, and
only then gives up with status 5; a command typed during a watch just works.
)");
}

// The names as --port and the files take them, in English in every language.
std::string EquipmentList() {
    // Only the heading is translated; the entries after it stay as kvctl reads them from --port
    // and the files.
    std::string text = Tr("Equipment types (code, name):") + "\n";
    // The list's order gives each name's index, and the code shown beside the name is derived from
    // that index. The two stay paired only as long as PortTypeCodeFromIndex follows the same order
    // as DeviceTypeNames.
    const auto& names = kv::DeviceTypeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        // Indented two spaces, like the entries of the other lists in the help.
        text += "  ";
        // The code is appended as a single character built from the value PortTypeCodeFromIndex
        // returns, not as a number, so each entry reads "  C  name".
        text += char(kv::PortTypeCodeFromIndex(int(i)));
        text += "  " + names[i] + "\n";
    }
    // A list of no names yields the heading line alone.
    return text;
}

}  // namespace

// Paragraph order: usage, what kvctl does, the commands, two worked examples (the CSV round trip
// and a live watch), the columns, the equipment list, the exit statuses, notes on output and the
// firewall, and the protocol's lack of security. Each Tr text ends in a newline and is followed by
// "\n", which puts one blank line between paragraphs.
std::string ProgramHelp() {
    // A single usage form, so no continuation alignment is involved. The Tr texts that follow keep
    // the command names untranslated, as their translator notes ask.
    return Usage({"kvctl COMMAND [OPTIONS]"}) + "\n" +
           Tr(R"(Finds, checks and configures VEXA units on the local Ethernet segment, from a
terminal or a script, many at a time. It speaks the wizard's protocol: UDP
requests to port 3000 of 255.255.255.255, sent from local port 3001 through
every network card that can broadcast; the units answer to port 3001.
)") + "\n" +
           //: Keep the command names and the column where the explanations start.
           Tr(R"(Commands:
  scan           list the units that answer, as a table, CSV or JSON, or
                 watch them appear, change and vanish (scan --watch)
  set MAC        change a unit's address, netmask, TCP ports or equipment
  wifi MAC       send a unit its wireless settings
  apply FILE     configure every unit of a file in the form scan writes
  doctor         check this computer for what keeps units from being found

  kvctl COMMAND --help   a command's options
  -h, --help             this help
  --version              kvctl's version
)") + "\n" +
           Tr(R"(The round trip:
  kvctl scan --format csv > units.csv     then edit the cells to change
  kvctl apply units.csv
)") + "\n" +
           Tr(R"(A site, live:
  kvctl scan --watch                      a line as each unit appears,
                                          changes or vanishes
  kvctl scan --watch --format jsonl | ... the same as JSON lines
)") + "\n" +
           Columns() + "\n" + EquipmentList() + "\n" +
           //: Keep the numbers: they are what kvctl returns in every language.
           Tr(R"(Exit status:
  0  everything asked was done
  1  a unit did not acknowledge; apply: a row failed; doctor: a problem
     found; or the output could not be written
  2  the command line could not be understood
  3  scan: no unit answered; set, wifi: the unit did not answer
  4  settings, a password or a file refused; nothing was sent
  5  UDP port 3001 could not be opened (busy for 5 s, say), or a card
     cannot be used
  6  set --verify: the unit acknowledged but reports other values
  128+N  ended by signal N (SIGINT 130, SIGHUP 129, SIGTERM 143); apply
     first keeps every outcome decided in its --results file. A watch ends
     with 0 on these signals.
)") + "\n" +
           Tr(R"(Data goes to standard output, messages to standard error; kvctl never
colours its output. Each scan keeps the units it found for the shell
completions in $XDG_CACHE_HOME/kvctl/units (~/.cache/kvctl/units); pressing
Tab reads that file and never sends anything. The units answer to UDP port 3001: allow it inbound,
lastingly, with ufw:
  sudo ufw allow 3001/udp
or with firewalld (a rule without --permanent is gone after a reboot):
  sudo firewall-cmd --permanent --add-port=3001/udp
  sudo firewall-cmd --reload
)") + "\n" +
           Tr(R"(The protocol has no security: a wireless password travels in clear to every
host on the segment, and any host can configure any unit. See kvctl(1).
)");
}

// The -h line is built once and reused by every subcommand except doctor, which has it too. Its
// 22-character prefix ("  -h, --help" plus 10 spaces) matches the column where NetworkOptions'
// explanations start. Only "this help" is translated, so the option name itself stays as written.
std::string CommandHelp(const std::string& command) {
    const std::string help = "  -h, --help          " + Tr("this help") + "\n";
    // Exact, case-sensitive comparisons, tried in turn. Scan's usage has four forms: the plain
    // scan, then the watch form spread over three lines. The 11 leading spaces on the continuation
    // lines put them under the options that follow "kvctl scan ". The watch paragraphs come after
    // the network options and the -h line, so the plain-scan options read first.
    if (command == "scan")
        return Usage({"kvctl scan [--time SECONDS] [--format table|csv|json|jsonl] [--interface "
                      "NAME]...",
                      "kvctl scan --watch [--interval SECONDS] [--missing N] [--count N]",
                      "           [--duration SECONDS] [--time SECONDS] [--format table|jsonl]",
                      "           [--interface NAME]..."}) +
               "\n" +
               Tr(R"(Broadcasts the discovery request "KVD" every 200 ms for --time seconds (one
request is enough on a quiet segment; the repeats cover loss) and lists each
unit that answers once, in answer order; a unit's first reply wins.
Datagrams are taken one at a time: one that is not exactly one 31-byte reply
beginning "KVC" is counted (on standard error) and ignored, so it cannot
hide the units behind it.
)") + "\n" + Tr(R"(  --format FORMAT     table (the default on a terminal), csv (the default
                      otherwise), json, or jsonl (one unit a line)
)") + NetworkOptions() +
               help + "\n" +
               //: Keep the JSON example and the event and field names in it as they are:
               //: kvctl writes them so in every language.
               Tr(R"(With --watch, kvctl scans in rounds and reports, as it happens, each unit
that appears (answers for the first time: the first round reports every
unit), changes (firmware, ip, netmask, a port or a type differs from its
last answer; the fields are named with old and new values; a unit that
answers on another card has not changed) or vanishes (misses --missing
rounds in a row). On a terminal each event is a line with the time; with
--format jsonl (the default when standard output is no terminal) each is a
JSON object on a line of its own, written as it happens:
  {"ts": "2026-05-04T09:12:07.250Z", "event": "changed", "mac": ..., (the
  fields above) ..., "changes": {"ip": ["192.168.1.50", "10.0.0.7"]}}
ts is UTC with milliseconds; event is appeared, changed, vanished or
skipped; "changes" comes with changed only.
)") + "\n" + Tr(R"(  --watch             scan in rounds and report what changes
  --interval SECONDS  from one round's start to the next (default 5; from 1,
                      and longer than --time)
  --time SECONDS      each round's scan (default 1 in a watch)
  --missing N         rounds a unit may miss before it has vanished
                      (default 2)
  --count N           end after N events (appeared, changed, vanished; the
                      first round's included)
  --duration SECONDS  end after SECONDS; a round that could not end in time
                      does not begin
)") + "\n" +
               //: Keep the JSON and the reasons port-busy, card-down and send-failed.
               Tr(R"(A round holds UDP port 3001 only while it runs. When another program holds
the port, the round is skipped (a line says so; in JSON lines
{"ts": ..., "event": "skipped", "reason": "port-busy"}) and never counts
toward a unit's vanishing; "card-down" and "send-failed" are the other
reasons. The wizard does not wait for a busy port: a search or a command
of the wizard that starts during a round fails (with the defaults, about
one time in five). Pause a watch while you use the wizard. With the
defaults a watch sends 5 requests a round, one round every 5 s: 60 requests
a minute through each card.
)") + "\n" + Tr(R"(Ctrl-C, SIGTERM, SIGHUP and a reader that goes away (kvctl scan --watch |
head) end a watch with status 0 and no message, at once, even while no event
is due.
)") + "\n" + PortWait() +
               "\n" + Columns() + "\n" +
               Tr(R"(Exit status: 0 units found (a watch: ended by --count, --duration, a signal
or its reader); 1 standard output could not be written; 2 bad command line;
3 no unit answered (not a watch); 5 UDP port 3001 or a card could not be used.
)");
    // One usage form. The command's own options are followed by NetworkOptions and the -h line,
    // then the port rules, the port-wait note and its exit statuses. Status 6 appears only here
    // among the subcommands, since only set has --verify.
    if (command == "set")
        return Usage({"kvctl set MAC [--ip A.B.C.D] [--netmask A.B.C.D] [--port N=TCP[:TYPE]]... "
                      "[OPTIONS]"}) +
               "\n" +
               Tr(R"(Finds the unit with a short scan (ended as soon as it answers), takes every
field not given from its reply byte for byte, checks the wizard's port rules,
sends the 29-byte network/port command once and waits for the unit's
acknowledgement by the wizard's rules: the first 31 bytes that arrive decide.
)") + "\n" +
               //: Keep the option names, the equipment name in the example (kvctl reads
               //: it in English) and the column where the explanations start.
               Tr(R"(  --ip A.B.C.D        the new IPv4 address
  --netmask A.B.C.D   the new netmask
  --port N=TCP[:TYPE] serial port N (1-4): its TCP port (1-65535) and, if
                      given, its equipment TYPE (a name or code from the list
                      in kvctl --help, or 0xNN); N=:TYPE changes the type only.
                      Repeatable: --port 1=4010 --port "2=4011:Power control"
  --timeout SECONDS   how long to wait for the acknowledgement (default 2.5)
  --dry-run           print the 29 bytes that would be sent, send no command
                      (the scan still runs: it supplies the fields not given)
  --verify            after the acknowledgement, scan again and compare what
                      the unit reports with what was sent
)") + NetworkOptions() +
               help + "\n" +
               Tr(R"(Port rules, as the wizard checks them and in its order: no port may be 3000
or 5000-5010, then all four must differ.
)") + "\n" + PortWait() +
               "\n" + Tr(R"(Exit status: 0 acknowledged (and, with --verify, confirmed); 1 not
acknowledged; 2 bad command line; 3 the unit did not answer the scan;
4 a port rule or a value refused, nothing sent; 5 UDP port 3001 or a card
could not be used; 6 --verify found other values.
)");
    // Two usage forms. The second, which holds the required choice between --password-file and
    // --password-stdin, is padded by Usage and then by its own 10 spaces. The paragraph on how
    // text is sent states the 30-byte field and the 0x04 fill, so it has to agree with whatever
    // builds the 70-byte command.
    if (command == "wifi")
        return Usage({"kvctl wifi MAC --connection wireless|ethernet --user NAME",
                      "          (--password-file FILE | --password-stdin) [OPTIONS]"}) +
               "\n" +
               Tr(R"(Finds the unit with a short scan, then sends it the 70-byte wireless command
once and waits for its acknowledgement by the wizard's rules.
)") + "\n" +
               //: Keep the option names, wireless and ethernet (kvctl reads them in
               //: English) and the column where the explanations start.
               Tr(R"(  --connection TYPE   wireless or ethernet
  --user NAME         the user name
  --password-file FILE
                      read the password from FILE
  --password-stdin    read the password from standard input (asked for,
                      without echo, when that is a terminal)
  --timeout SECONDS   how long to wait for the acknowledgement (default 2.5)
)") + NetworkOptions() +
               help + "\n" +
               Tr(R"(The password is never taken from the command line, where other users can see
it. One line end (LF, or CR LF as a file saved on another system has it) is
dropped from what is read. Text is sent as the wizard sends what is typed:
one Latin-1 byte per character, filled to 30 bytes with 0x04. The user name
and the password hold only what the wizard's fields take, printable Latin-1
characters: a control character (a tab, a CR, 0x04, 0x80-0x9F, ...), a
character outside Latin-1 or more than 30 characters are refused, with the
character's position, rather than cut. The password travels in clear inside
a broadcast: every host on the segment receives it. Interrupted at the
prompt, kvctl turns the terminal's echo back on before it ends.
)") + "\n" + PortWait() +
               "\n" +
               Tr(R"(Exit status: 0 acknowledged; 1 not acknowledged; 2 bad command line; 3 the
unit did not answer the scan; 4 the user name or password refused, nothing
sent; 5 UDP port 3001 or a card could not be used; 128 + N ended by signal N.
)");
    // Apply's help is the one whose options add --results. Its interrupt paragraph quotes the
    // reason written to the results file, which the translator note asks to keep in English
    // because the file holds it so.
    if (command == "apply")
        return Usage({"kvctl apply FILE [--results FILE] [OPTIONS]"}) + "\n" +
               Tr(R"(Configures every unit of FILE (- for standard input): a CSV or JSON file in
the form kvctl scan writes, with the cells to change edited. An empty cell,
a column left out or a JSON null keeps the unit's own value; firmware and
card are ignored. Every row is checked before anything is sent: a bad row
(a MAC that cannot be read, a bad address, port or type, a MAC twice, a port
rule broken) is reported with its line number and nothing is sent. Then one
scan finds the units, ending as soon as every unit of the file has answered,
and one command per unit goes out, one at a time, each waiting for its
acknowledgement. A row that fails does not stop the others.
)") + "\n" +
               //: Keep the option names, the columns and results of the results file
               //: (kvctl writes them in English) and the column where the
               //: explanations start.
               Tr(R"(  --results FILE      write each row's outcome as CSV with the columns
                      line,mac,result,reason; result is acknowledged,
                      not-acknowledged, not-found or not-sent. The header
                      is written before anything is sent, then each row as
                      soon as its outcome is known
  --timeout SECONDS   how long to wait for each acknowledgement (default 2.5)
)") + NetworkOptions() +
               help + "\n" +
               Tr(R"(Progress goes to standard error when it is a terminal; a summary at the end
names each row that failed.
)") + "\n" +
               //: Keep the quoted reason: the results file holds it in English.
               Tr(R"(Interrupted by SIGINT (Ctrl-C), SIGTERM or SIGHUP (a closed terminal or SSH
connection), apply keeps in the results file every row decided so far, and
records the row whose command is in flight as not-acknowledged with the
reason "interrupted; the command may have reached it"; nothing is sent to
the rows after it, and they are not in the file. Then it ends by the signal.
)") + "\n" + PortWait() +
               "\n" +
               Tr(R"(Exit status: 0 every unit acknowledged; 1 a row failed, or the results file
could not be written whole; 2 bad command line (or the results file cannot
be written at all: nothing sent); 4 a bad row, nothing sent; 5 UDP port
3001 or a card could not be used; 128 + N ended by signal N (130 SIGINT,
129 SIGHUP, 143 SIGTERM).
)");
    // Doctor sends nothing, so its help has neither NetworkOptions nor the port-wait note: only
    // its description, the -h line and three exit statuses.
    if (command == "doctor")
        return Usage({"kvctl doctor"}) + "\n" +
               Tr(R"(Checks, without sending anything, what keeps units from being found: the
network cards that are up and can broadcast (and which holds the default
route), whether UDP port 3001 is free, reverse-path filtering on each card,
a firewall that would drop the units' answers, a VPN or tunnel card that may
capture broadcasts, and the receive buffer a socket gets. Each finding comes
with its fix. The firewall's rules (ufw's; as root, nft's) are followed in
order: only one that accepts UDP to port 3001 from any unit on any card,
with no earlier rule dropping it, counts.
)") + "\n" + help +
               "\n" +
               Tr(R"(Exit status: 0 nothing is wrong; 1 a problem was found; 2 bad command line.
)");
    // Any other name, including a differently cased one such as "Scan", gets "", which the header
    // declares as the answer for a name that is no subcommand.
    return "";
}

}  // namespace kvcli
