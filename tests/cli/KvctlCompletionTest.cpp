// kvctl's shell completions as built, tried in bash, zsh and fish without a
// person at the keyboard: bash's completion function with COMP_WORDS and
// COMP_CWORD set as readline sets them, zsh's real completion system in a
// pseudo-terminal (zsh/zpty) with compadd watched, fish's `complete -C`.
// The MACs come from the cache a real scan wrote, and the unit hears
// nothing while the shells complete.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/Program.h"
#include "tests/support/TempFile.h"
#include "wire/Names.h"

namespace {

using kvtest::Kvunit;
using kvtest::RunProgram;
using kvtest::TempFile;
using Words = std::vector<std::string>;

const char* const UNITS =
    "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n"
    "00:0A:3B:F1:02:7D 1.0 10.0.0.9 255.0.0.0 29;5 4005,4006,4007,4008\n"
    "12:34:56:78:9A:BC 2.1 10.0.0.10 255.0.0.0 2345 4009,4010,4011,4012\n";
const Words MACS = {"00:0A:3B:F1:02:7C", "00:0A:3B:F1:02:7D", "12:34:56:78:9A:BC"};
const std::string MAC = "00:0A:3B:F1:02:7C";

// bash: each case a line, "COMP_LINE<US>word<US>word..." (US: 0x1F, which
// read does not fold as it folds blanks and tabs), the words split
// as readline splits them; the matches follow each "case:" line.
const char* const BASH_DRIVER = R"(
source /usr/share/bash-completion/bash_completion || exit 3
source "$1" || exit 3
while IFS=$'\x1f' read -r -a fields; do
    COMP_LINE=${fields[0]}
    COMP_POINT=${#COMP_LINE}
    COMP_WORDS=("${fields[@]:1:${#fields[@]}-2}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kvctl kvctl "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
    printf 'case:%s\n' "$COMP_LINE"
    ((${#COMPREPLY[@]})) && printf 'match:%s\n' "${COMPREPLY[@]}"
done <"$2"
)";

// zsh: an interactive zsh in a pseudo-terminal types each line and Tab.
// compadd, wrapped, records what it would add (-O: matched as usual); a key
// bound to a widget records the line as completion left it.
const char* const ZSH_DRIVER = R"(
zmodload zsh/zpty || exit 3
local dir=$1 out=$2 junk i n=0 line
shift 2
: >$out
zpty -b z zsh -f -i
zpty -w z "PS1='> '; fpath=($dir \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z "compadd() { local -a kv_m; builtin compadd -O kv_m \"\$@\"; ((\$#kv_m)) && print -rl -- match:\$^kv_m >>$out; builtin compadd \"\$@\"; }"
zpty -w z "kv-dump() { print -r -- \"buffer:\$BUFFER\" >>$out; print -r -- end >>$out; BUFFER=; }; zle -N kv-dump; bindkey '^X' kv-dump"
for line; do
    print -r -- "case:$line" >>$out
    zpty -w -n z "$line"$'\t\x18'
    ((n++))
    for i in {1..200}; do
        while zpty -r -t z junk; do :; done
        (($(grep -c '^end$' $out) >= n)) && break
        sleep 0.05
    done
done
zpty -d z
)";

// fish: `complete -C` on each line; fish loads the completion from its path
// as it would once installed.
const char* const FISH_DRIVER = R"(
set -g fish_complete_path $argv[1] $fish_complete_path
for line in $argv[2..-1]
    echo "case:$line"
    for c in (complete -C $line)
        echo match:(string split -f1 \t -- $c)
    end
end
)";

// The words of a command line as readline gives them to bash: split at
// blanks outside quotes, and at '=' and ':' (COMP_WORDBREAKS), a run of
// which stands as a word of its own ("3=:Power" is "3", "=:", "Power");
// the word at the cursor last, "" after a blank.
Words ReadlineWords(const std::string& line) {
    Words words;
    std::string word;
    auto isBreak = [](char c) { return c == '=' || c == ':'; };
    // A word ends where a run of break characters begins or ends.
    auto cut = [&](bool breaking) {
        if (!word.empty() && isBreak(word.back()) != breaking) {
            words.push_back(word);
            word.clear();
        }
    };
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote) {
            word += c;
            if (c == quote) quote = 0;
        } else if (c == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else if (isBreak(c)) {
            cut(true);
            word += c;
        } else {
            cut(false);
            word += c;
            if (c == '\\' && i + 1 < line.size()) word += line[++i];
            if (c == '\'' || c == '"') quote = c;
        }
    }
    if (!word.empty() || line.empty() || line.back() == ' ') words.push_back(word);
    return words;
}

// "case:" lines and the "match:" (and "buffer:") lines after each.
struct Seen {
    std::map<std::string, Words> matches;
    std::map<std::string, std::string> buffer;
};

Seen ReadSeen(const std::string& text) {
    Seen seen;
    std::istringstream in(text);
    std::string current;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("case:", 0) == 0) {
            current = line.substr(5);
            seen.matches[current];
        } else if (line.rfind("match:", 0) == 0) {
            seen.matches[current].push_back(line.substr(6));
        } else if (line.rfind("buffer:", 0) == 0) {
            seen.buffer[current] = line.substr(7);
        }
    }
    for (auto& [line, words] : seen.matches) std::sort(words.begin(), words.end());
    return seen;
}

Words Sorted(Words w) {
    std::sort(w.begin(), w.end());
    return w;
}

Words Prefixed(const std::string& head, const Words& words) {
    Words out;
    for (const auto& w : words) out.push_back(head + w);
    return out;
}

// As bash's printf %q writes a word for the command line.
std::string BashQuoted(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == ' ' || c == ',') out += '\\';
        out += c;
    }
    return out;
}

bool Have(const std::string& program) {
    return RunProgram({"sh", "-c", "command -v " + program}).exitCode == 0;
}

// What each shell offers for one line: bash's COMPREPLY (quoted, cut after
// the last '=' or ':'), the words zsh's compadd matched, and fish's
// candidates (whole tokens).
struct Case {
    std::string line;
    Words bash, zsh, fish;
};

class KvctlCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
    }
};

TEST_F(KvctlCompletion, EachShellOffersWhatKvctlTakes) {
    kvtest::TempDir cache;
    ASSERT_FALSE(cache.path().empty());
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    TempFile units(UNITS);
    Kvunit unit({"--file", units.path()});
    ASSERT_TRUE(unit.Start()) << unit.error();
    // The MACs come from the cache of a real scan.
    const auto scan = kvtest::RunKvctl({"scan", "--time", "0.5"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    ASSERT_EQ(unit.WaitForEvents("send", "reply", 3 * 3, 2000).size(), 3u * 3);
    const size_t heard = unit.Events().size();

    const std::string dir = KV_COMPLETIONS_DIR;
    const Words commands = {"scan", "set", "wifi", "apply", "doctor"};
    Words scanOptions;
    for (const auto& o : kvcli::CommandOptions("scan")) scanOptions.push_back(o.name);
    scanOptions.push_back("--help");
    const Words formats = {"table", "csv", "json", "jsonl"};
    const Words& types = kv::DeviceTypeNames();
    Words bashTypes;
    for (const auto& t : types) bashTypes.push_back(BashQuoted(t));
    const std::string rtd = "RTD and other probes, Thermo MaxQ";
    const std::string port = "kvctl set " + MAC + " --port ";

    Words withHelp = commands;
    withHelp.push_back("help");
    Words bashFirst = withHelp;
    bashFirst.insert(bashFirst.end(), {"--help", "--version"});
    const std::vector<Case> cases = {
        {"kvctl ", bashFirst, withHelp, withHelp},
        {"kvctl sc", {"scan"}, {"scan"}, {"scan"}},
        {"kvctl help s", {"scan", "set"}, {"scan", "set"}, {"scan", "set"}},
        {"kvctl scan --", scanOptions, scanOptions, scanOptions},
        {"kvctl scan --format ", formats, formats, formats},
        {"kvctl scan --watch --format=js",
         {"json", "jsonl"},
         {"json", "jsonl"},
         {"--format=json", "--format=jsonl"}},
        {"kvctl scan --interface ", {"kv0"}, {"kv0"}, {"kv0"}},
        {"kvctl wifi " + MAC + " --connection ",
         {"wireless", "ethernet"},
         {"wireless", "ethernet"},
         {"wireless", "ethernet"}},
        {"kvctl set ", MACS, MACS, MACS},
        // readline replaces what follows the last ':', so bash offers that.
        {"kvctl wifi 00:0A:3B:F1:02:7", {"7C", "7D"}, {MACS[0], MACS[1]}, {MACS[0], MACS[1]}},
        {"kvctl set " + MAC + " ", {}, {}, {}},
        {port, {"1=", "2=", "3=", "4="}, {"1=", "2=", "3=", "4="}, {"1=", "2=", "3=", "4="}},
        {port + "2=4011:", bashTypes, types, Prefixed("2=4011:", types)},
        {port + "2=4011:RTD", {BashQuoted(rtd)}, {rtd}, {"2=4011:" + rtd}},
        {port + "3=:Power", {"Power\\ control"}, {"Power control"}, {"3=:Power control"}},
    };

    Words lines;
    for (const Case& c : cases) lines.push_back(c.line);
    auto compare = [&](const char* shell, const Seen& seen, Words Case::*expected) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shell) + ": " + c.line);
            const auto it = seen.matches.find(c.line);
            ASSERT_NE(it, seen.matches.end()) << "the line was not completed";
            EXPECT_EQ(it->second, Sorted(c.*expected));
        }
    };

    // --- bash ---
    if (access("/usr/share/bash-completion/bash_completion", R_OK) != 0) {
        ADD_FAILURE() << "bash-completion is missing (scripts/install-deps installs it)";
    } else {
        std::string input;
        auto add = [&](const std::string& line) {
            input += line;
            for (const auto& w : ReadlineWords(line)) input += "\x1f" + w;
            input += "\x1f.\n";  // an end mark: read drops a last empty field
        };
        for (const auto& line : lines) add(line);
        // Inside an open quote readline keeps the word whole and closes the
        // quote itself: the name comes whole, unquoted.
        const std::string quoted = port + "'2=4011:Pow";
        add(quoted);
        // Typed with a backslash, the name goes on quoted the same way.
        const std::string escaped = port + "2=4011:Power\\ c";
        add(escaped);
        TempFile caseFile(input), driver(BASH_DRIVER);
        const auto r = RunProgram(
            {"bash", "--norc", "--noprofile", driver.path(), dir + "/kvctl", caseFile.path()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const Seen seen = ReadSeen(r.out);
        compare("bash", seen, &Case::bash);
        EXPECT_EQ(seen.matches.at(quoted), Words{"2=4011:Power control"});
        EXPECT_EQ(seen.matches.at(escaped), Words{"Power\\ control"});
    }

    // --- zsh ---
    if (!Have("zsh")) {
        ADD_FAILURE() << "zsh is missing (scripts/install-deps installs it)";
    } else {
        TempFile out(""), driver(ZSH_DRIVER);
        Words argv = {"zsh", "-f", driver.path(), dir, out.path()};
        argv.insert(argv.end(), lines.begin(), lines.end());
        const auto r = RunProgram(argv, 60000);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const Seen seen = ReadSeen(out.Read());
        compare("zsh", seen, &Case::zsh);
        // What zsh wrote on the line: the name quoted, the word ended.
        EXPECT_EQ(seen.buffer.at(port + "2=4011:RTD"),
                  port + "2=4011:RTD\\ and\\ other\\ probes,\\ Thermo\\ MaxQ ");
        EXPECT_EQ(seen.buffer.at("kvctl wifi 00:0A:3B:F1:02:7"), "kvctl wifi 00:0A:3B:F1:02:7");
        EXPECT_EQ(seen.buffer.at("kvctl sc"), "kvctl scan ");
    }

    // --- fish ---
    if (!Have("fish")) {
        ADD_FAILURE() << "fish is missing (scripts/install-deps installs it)";
    } else {
        // fish loads a command's completions once the command can be found.
        const std::string kvctl = std::getenv("KVCTL");
        const std::string path =
            "PATH=" + kvctl.substr(0, kvctl.rfind('/')) + ":" + std::getenv("PATH");
        TempFile driver(FISH_DRIVER);
        Words argv = {"fish", "--no-config", driver.path(), dir};
        argv.insert(argv.end(), lines.begin(), lines.end());
        const auto r = RunProgram(argv, 60000, {path});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        compare("fish", ReadSeen(r.out), &Case::fish);
    }

    // Tab never sent a thing.
    EXPECT_EQ(unit.Events().size(), heard);
}

}  // namespace
