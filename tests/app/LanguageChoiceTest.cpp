// The language kvwizard speaks, chosen from the environment as Qt chooses:
// LANGUAGE first (even under LC_ALL=C.UTF-8), then LC_ALL, LC_MESSAGES and
// LANG; a language the program does not carry gives English. Seen where a
// user sees it first on a machine without a display: the one sentence
// kvwizard prints before it ends.

#include "app/KVWizardApp.h"
#include "platform/Translation.h"
#include "res/Languages.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// The sentence in language code ("" English), as the program carries it.
std::string Sentence(const std::string& code) {
    for (const res::Language& l : res::Languages())
        if (l.code == code)
            return platform::TranslateWith(l.translation.data, l.translation.size, "CKVWizardApp",
                                           NO_DISPLAY_MESSAGE)
                .toStdString();
    return NO_DISPLAY_MESSAGE;
}

// kvwizard with no display to reach, in exactly env (and what the
// sanitizers need); what it printed on stderr and its status.
std::pair<std::string, int> RunWithout(const std::map<std::string, std::string>& env) {
    QTemporaryDir runtime;  // holds no Wayland socket
    QProcessEnvironment e;
    e.insert("XDG_RUNTIME_DIR", runtime.path());
    for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* v = std::getenv(keep)) e.insert(keep, v);
    for (const auto& [name, value] : env)
        e.insert(QString::fromStdString(name), QString::fromStdString(value));
    QProcess wizard;
    wizard.setProcessEnvironment(e);
    wizard.start(KVWIZARD_PATH, {});
    if (!wizard.waitForFinished(20000)) {
        wizard.kill();
        wizard.waitForFinished();
        return {"did not end", -1};
    }
    return {wizard.readAllStandardError().toStdString(), wizard.exitCode()};
}

TEST(LanguageChoice, FromTheEnvironmentAsQtChooses) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    struct Case {
        std::map<std::string, std::string> env;
        std::string language;  // "" English
    } const cases[] = {
        {{{"LC_ALL", "C.UTF-8"}}, ""},
        {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "de"}}, "de"},
        {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, "es"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "de_AT.UTF-8"}}, "de"},
        {{{"LANGUAGE", "pt:es"}, {"LANG", "pt_BR.UTF-8"}}, "es"},
        {{{"LANGUAGE", "fr:de"}}, "fr"},
        // Languages the program does not carry: English as a whole.
        {{{"LANGUAGE", "pt"}, {"LANG", "pt_BR.UTF-8"}}, ""},
        {{{"LANG", "ja_JP.UTF-8"}}, ""},
    };
    for (const Case& c : cases) {
        std::string env;
        for (const auto& [name, value] : c.env) env += name + "=" + value + " ";
        SCOPED_TRACE(env);
        const auto [err, status] = RunWithout(c.env);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err, Sentence(c.language) + "\n");
    }
    // The three sentences are the languages' own, not English.
    for (const char* code : {"de", "fr", "es"}) EXPECT_NE(Sentence(code), Sentence("")) << code;
}

}  // namespace
