#include "platform/Translation.h"

#include "platform/Texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform {

namespace {

// What is installed: ours and Qt's. The translators must live as long as
// they are installed; the only state this file keeps.
struct Installed {
    std::unique_ptr<QTranslator> ours;
    std::unique_ptr<QTranslator> qt;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

bool Load(QTranslator& translator, const unsigned char* qm, std::size_t size) {
    if (!qm || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    return translator.load(qm, static_cast<int>(size));
}

}  // namespace

QString Translate(const char* context, const char* text) {
    if (!text || !*text) return {};
    return QCoreApplication::translate(context, text);
}

std::string ChooseLanguage(const QLocale& locale, const std::vector<std::string>& available) {
    for (QString name : locale.uiLanguages()) {
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        // de_Latn_AT, de_Latn, de: the whole name first, then shorter.
        for (;;) {
            const std::string code = name.toLower().toStdString();
            if (std::find(available.begin(), available.end(), code) != available.end()) return code;
            const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
            if (cut <= 0) break;
            name.truncate(cut);
        }
    }
    return {};
}

bool InstallTranslation(const std::string& language, const unsigned char* qm, std::size_t size) {
    RemoveTranslation();
    auto ours = std::make_unique<QTranslator>();
    if (!Load(*ours, qm, size) || !QCoreApplication::installTranslator(ours.get())) return false;
    Current().ours = std::move(ours);
    // Qt's own texts only in a language of ours, so that no window mixes
    // two: Qt's German buttons under English words would be worse than
    // English throughout.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt.get()))
        Current().qt = std::move(qt);
    return true;
}

void RemoveTranslation() {
    Installed& installed = Current();
    for (std::unique_ptr<QTranslator>* t : {&installed.qt, &installed.ours})
        if (*t) {
            QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
}

bool QtTranslationInstalled() { return Current().qt != nullptr; }

QString TranslateWith(const unsigned char* qm, std::size_t size, const char* context,
                      const char* text) {
    QTranslator translator;
    if (Load(translator, qm, size)) {
        const QString translated = translator.translate(context, text);
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromUtf8(text);
}

}  // namespace platform
