// kvctl in the user's language: what a person reads is translated (errors,
// progress, doctor's findings, --help), what a script or another machine
// reads never is (CSV, JSON, JSON lines, the results file, the equipment
// names, exit statuses, --version), and numbers stay "0.3", not "0,3".
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Kvctl.h"
#include "tests/support/Kvunit.h"
#include "tests/support/TempFile.h"

namespace {

using kvtest::KvctlRun;
using kvtest::Kvunit;
using kvtest::TempFile;

// The language variables a user's shell hands kvctl; the others are unset.
struct Speaker {
    const char* name;
    const char* lang;      // LANG
    const char* language;  // LANGUAGE
    const char* lcAll;     // LC_ALL
    // The build tree's de_DE, fr_FR and es_ES locales exist for it; without
    // them the machine has no such locale.
    bool locales;
};

const Speaker ENGLISH = {"C.UTF-8", nullptr, nullptr, "C.UTF-8", false};
const Speaker GERMAN = {"German", "de_DE.UTF-8", "de", nullptr, true};
const Speaker FRENCH = {"French", "fr_FR.UTF-8", nullptr, nullptr, true};
const Speaker SPANISH = {"Spanish", "es_ES.UTF-8", "es", nullptr, true};
const Speaker TRANSLATED[] = {GERMAN, FRENCH, SPANISH};

KvctlRun RunAs(const Speaker& s, const std::vector<std::string>& args,
               const std::string& input = "", bool errTerminal = false) {
    const char* const names[] = {"LANG",        "LANGUAGE", "LC_ALL",
                                 "LC_MESSAGES", "LOCPATH",  "KVCTL_LOCALEDIR"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
        unsetenv(n);
    }
    if (s.lang) setenv("LANG", s.lang, 1);
    if (s.language) setenv("LANGUAGE", s.language, 1);
    if (s.lcAll) setenv("LC_ALL", s.lcAll, 1);
    if (s.locales) setenv("LOCPATH", KV_TEST_LOCALES, 1);
    setenv("KVCTL_LOCALEDIR", KV_CATALOGUES, 1);
    KvctlRun r = kvtest::RunKvctl(args, input, 30000, errTerminal);
    for (const auto& [n, v] : saved) {
        if (v)
            setenv(n, v->c_str(), 1);
        else
            unsetenv(n);
    }
    return r;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Three units unlike each other, with equipment names on their ports.
const char* const UNITS =
    "00:0A:3B:F1:02:7C 4.12 192.168.1.50 255.255.255.0 1A;0 4001,4002,4003,4004\n"
    "00:0A:3B:F1:02:7D 1.0 10.0.0.9 255.0.0.0 :9;5 1,2,65535,5005\n"
    "12:34:56:78:9A:BC 255.255 0.0.0.0 255.255.255.252 2345 3000,3001,3002,3003\n";

class KvctlLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("KV_SEGMENT")) GTEST_SKIP() << "needs scripts/netns-run";
    }
};

// Every format a script reads is byte for byte the same in every language,
// while the person's line beside it is translated (so the language was in
// force).
TEST_F(KvctlLanguage, ScanDataIsTheSameInEveryLanguage) {
    TempFile file(UNITS);
    Kvunit unit({"--file", file.path()});
    ASSERT_TRUE(unit.Start()) << unit.error();

    for (const char* format : {"json", "csv", "jsonl"}) {
        SCOPED_TRACE(format);
        const std::vector<std::string> args = {"scan", "--format", format, "--time", "0.3"};
        const KvctlRun english = RunAs(ENGLISH, args, "", true);
        ASSERT_EQ(english.exitCode, 0) << english.err;
        ASSERT_EQ(english.err, "kvctl: 3 units found (2 requests in 0.3 s through kv0)\n");
        ASSERT_TRUE(Has(english.out, "Digital temperature probe")) << english.out;
        for (const Speaker& s : TRANSLATED) {
            SCOPED_TRACE(s.name);
            const KvctlRun r = RunAs(s, args, "", true);
            EXPECT_EQ(r.exitCode, english.exitCode);
            EXPECT_EQ(r.out, english.out);
            EXPECT_NE(r.err, english.err) << "not translated: the test proves nothing";
        }
    }
    // The plural, the numbers and the card as a German reads them.
    EXPECT_EQ(RunAs(GERMAN, {"scan", "--format", "json", "--time", "0.3"}, "", true).err,
              "kvctl: 3 Geräte gefunden (2 Anfragen in 0.3 s über kv0)\n");

    // The table is for people: its headings are translated, its values are
    // the names kvctl reads back.
    const KvctlRun table = RunAs(GERMAN, {"scan", "--format", "table", "--time", "0.3"});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_TRUE(Has(table.out, "IP-ADRESSE")) << table.out;
    EXPECT_TRUE(Has(table.out, "MVE Tec 2000/3000 LN2 freezer")) << table.out;
}

// apply's results file reads the same wherever it was written; the person
// at the terminal reads the outcomes in their language.
TEST_F(KvctlLanguage, ApplyResultsAreTheSameInEveryLanguage) {
    const char* const rows =
        "mac,port1\n"
        "00:0A:3B:00:00:01,4011\n"
        "00:0A:3B:00:09:09,4012\n";
    auto apply = [&](const Speaker& s, std::string& results) {
        TempFile file(rows), out("");
        const KvctlRun r = RunAs(
            s, {"apply", file.path(), "--time", "0.3", "--timeout", "0.5", "--results", out.path()},
            "", true);
        results = out.Read();
        return r;
    };
    {
        // A unit that takes the command but never acknowledges it.
        Kvunit unit({"--units", "1", "--no-ack"});
        ASSERT_TRUE(unit.Start()) << unit.error();
        std::string englishResults, germanResults;
        const KvctlRun english = apply(ENGLISH, englishResults);
        EXPECT_EQ(englishResults,
                  "line,mac,result,reason\n"
                  "2,00:0A:3B:00:00:01,not-acknowledged,no acknowledgement within 0.5 s\n"
                  "3,00:0A:3B:00:09:09,not-found,did not answer a scan of 0.3 s\n");
        for (const Speaker& s : TRANSLATED) {
            SCOPED_TRACE(s.name);
            std::string results;
            const KvctlRun r = apply(s, results);
            EXPECT_EQ(r.exitCode, english.exitCode);
            EXPECT_EQ(results, englishResults);
            EXPECT_EQ(r.out, english.out);
        }
        const KvctlRun german = apply(GERMAN, germanResults);
        EXPECT_EQ(german.exitCode, 1);
        EXPECT_EQ(german.err,
                  "[1/2] 00:0A:3B:00:00:01 nicht bestätigt: keine Bestätigung innerhalb von 0.5 s\n"
                  "[2/2] 00:0A:3B:00:09:09 nicht gefunden: hat auf eine Suche von 0.3 s nicht "
                  "geantwortet\n"
                  "kvctl: apply: 0 von 2 Geräten bestätigt\n"
                  "kvctl: fehlgeschlagen: Zeile 2: 00:0A:3B:00:00:01: nicht bestätigt: keine "
                  "Bestätigung innerhalb von 0.5 s\n"
                  "kvctl: fehlgeschlagen: Zeile 3: 00:0A:3B:00:09:09: nicht gefunden: hat auf eine "
                  "Suche von 0.3 s nicht geantwortet\n");
    }
    // One unit: the singular.
    Kvunit unit({"--units", "1"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    EXPECT_EQ(RunAs(GERMAN, {"scan", "--format", "csv", "--time", "0.3"}, "", true).err,
              "kvctl: 1 Gerät gefunden (2 Anfragen in 0.3 s über kv0)\n");
    // The wizard's own words for its port rules, in the wizard's translation.
    const KvctlRun rule = RunAs(GERMAN, {"set", "00:0A:3B:00:00:01", "--port", "1=3000"});
    EXPECT_EQ(rule.exitCode, 4);
    EXPECT_EQ(rule.err,
              "kvctl: 00:0A:3B:00:00:01: Die TCP-Portnummer darf nicht 3000 oder 5000-5010 sein. "
              "(port1 ist 3000); nichts wurde gesendet\n");
    const KvctlRun range = RunAs(FRENCH, {"set", "00:0A:3B:00:00:01", "--port", "1=0"});
    EXPECT_EQ(range.exitCode, 4);
    EXPECT_TRUE(Has(range.err, "--port 1=0: Saisissez un nombre entre 1 et 65535.")) << range.err;
    EXPECT_TRUE(unit.Events("recv", "KVS").empty()) << "a refused command went out";
}

// What a person reads, in German with a French and a Spanish spot check,
// with the statuses of English; an unknown language or a locale the machine
// lacks gives English, whole.
TEST_F(KvctlLanguage, SentencesInTheUsersLanguage) {
    const Speaker UNKNOWN_LANGUAGE = {"LANGUAGE=xx", "de_DE.UTF-8", "xx", nullptr, true};
    const Speaker MISSING_LOCALE = {"de_AT, not made", "de_AT.UTF-8", "de", nullptr, true};
    const Speaker NO_LOCALES = {"German, no locales", "de_DE.UTF-8", "de", nullptr, false};
    const std::string englishTime =
        "kvctl scan: --time wants seconds from 0.1 to 600, not '5000' (see kvctl scan --help)\n";
    struct Case {
        const Speaker& who;
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {GERMAN,
         {"scan", "--time", "5000"},
         2,
         "kvctl scan: --time erwartet Sekunden von 0.1 bis 600, nicht '5000' (siehe kvctl scan "
         "--help)\n"},
        {FRENCH,
         {"scan", "--time", "5000"},
         2,
         "kvctl scan\u00a0: --time attend des secondes de 0.1 à 600, pas '5000' (voir kvctl scan "
         "--help)\n"},
        {SPANISH,
         {"set"},
         2,
         "kvctl set: ¿qué unidad? Indique su dirección MAC (vea kvctl set --help)\n"},
        {GERMAN, {"bogus"}, 2, "kvctl: unbekannter Befehl 'bogus' (siehe kvctl --help)\n"},
        // The equipment names are taken in English only, and named so.
        {GERMAN,
         {"set", "00:0A:3B:00:00:01", "--port", "1=4001:Digitale Temperatursonde"},
         2,
         "kvctl set: --port 1=4001:Digitale Temperatursonde: 'Digitale Temperatursonde' ist kein "
         "Gerätetyp: geben Sie einen Namen "
         "aus der Liste des Assistenten (siehe kvctl --help), einen Code 1-9, A, ; oder 0 "
         "(keiner), oder 0xNN an (siehe kvctl set --help)\n"},
        {UNKNOWN_LANGUAGE, {"scan", "--time", "5000"}, 2, englishTime},
        {MISSING_LOCALE, {"scan", "--time", "5000"}, 2, englishTime},
        {NO_LOCALES, {"scan", "--time", "5000"}, 2, englishTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.who.name) + ": " + c.args[0]);
        const KvctlRun r = RunAs(c.who, c.args);
        EXPECT_EQ(r.exitCode, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(RunAs(ENGLISH, c.args).exitCode, c.status);
    }

    // --help: translated around the names kvctl reads, which stay English.
    const KvctlRun help = RunAs(GERMAN, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Aufruf: kvctl COMMAND [OPTIONS]\n\nFindet, prüft", 0), 0u)
        << help.out;
    EXPECT_TRUE(Has(help.out, "\nBefehle:\n  scan ")) << help.out;
    EXPECT_TRUE(Has(help.out, "Gerätetypen (Code, Name):\n  1  Digital temperature probe\n"))
        << help.out;
    EXPECT_TRUE(Has(help.out, "  mac        MAC-Adresse des Geräts")) << help.out;
    const KvctlRun setHelp = RunAs(FRENCH, {"set", "--help"});
    EXPECT_EQ(setHelp.out.rfind("Usage\u00a0: kvctl set MAC", 0), 0u) << setHelp.out;
    EXPECT_EQ(RunAs(GERMAN, {"--version"}).out, RunAs(ENGLISH, {"--version"}).out);

    // doctor: its headings, marks and findings, with English's status.
    const KvctlRun doctor = RunAs(GERMAN, {"doctor"});
    EXPECT_EQ(doctor.exitCode, RunAs(ENGLISH, {"doctor"}).exitCode);
    EXPECT_TRUE(Has(doctor.out, "UDP-Port 3001\n  ok       frei\n")) << doctor.out;
    EXPECT_TRUE(Has(doctor.out, "Empfangspuffer\n")) << doctor.out;
}

}  // namespace
