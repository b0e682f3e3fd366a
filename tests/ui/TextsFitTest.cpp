// Every page, search state and the About box in each language: every text
// shows whole (not cut, elided or drawn smaller than English), no control
// runs into another or leaves the place its picture keeps free for it, and
// in the pseudo-translation (each text about 40 % longer, bracketed) every
// text a person reads passed through translation.
//
// German, French and Spanish fit everywhere. The pseudo-translation does
// not: the places where a 40 % longer language runs out of room are listed
// in pseudo-tight.txt, for translators to be brief there, and this test
// fails when the list and the windows disagree (a new tight place, or one
// that has room now).

#include "link/PopupDlg.h"
#include "platform/ComboBox.h"
#include "platform/Edit.h"
#include "platform/Fit.h"
#include "platform/ListView.h"
#include "platform/StaticControl.h"
#include "res/Languages.h"
#include "res/ResourceIds.h"
#include "res/Strings.h"
#include "res/art/Areas.h"
#include "res/art/Words.h"
#include "tests/support/BoxRecorder.h"
#include "tests/support/GuiApp.h"
#include "ui/AboutDlg.h"
#include "ui/PagePainting.h"
#include "ui/WizardDlg.h"
#include "wire/DeviceRecord.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace res;

namespace {

// ---- the languages -------------------------------------------------------------

std::optional<Language> LanguageNamed(const std::string& code) {
    for (const Language& l : Languages())
        if (l.code == code) return l;
    if (code == "pseudo") return LanguageFromFiles(code, KV_PSEUDO_DIR);
    return std::nullopt;
}

// The pseudo-translation's texts back to their English: a finding names the
// English text, the same whatever the pseudo-translation made of it.
const std::map<QString, std::string>& PseudoToEnglish() {
    static const std::map<QString, std::string> map = [] {
        std::map<QString, std::string> m;
        QFile file(QStringLiteral(KV_PSEUDO_DIR "/kvwizard_pseudo.ts"));
        if (!file.open(QIODevice::ReadOnly)) return m;
        QXmlStreamReader xml(&file);
        QString source;
        while (xml.readNextStartElement() || !xml.atEnd()) {
            if (!xml.isStartElement()) continue;
            if (xml.name() == QLatin1String("source"))
                source = xml.readElementText();
            else if (xml.name() == QLatin1String("translation"))
                m[xml.readElementText()] = source.toStdString();
        }
        return m;
    }();
    return map;
}

std::string English(const QString& shown) {
    const auto found = PseudoToEnglish().find(shown);
    return found == PseudoToEnglish().end() ? shown.toStdString() : found->second;
}

bool Bracketed(const QString& text) {
    return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

// ---- the windows -------------------------------------------------------------

// Three units as a search would leave them, for the list and the forms.
kv::DeviceRecordList MadeUpUnits() {
    static const uint8_t units[2][kv::RECORD_LEN] = {
        {'K',  'V',  'C',  4,   12,  192, 168, 1,    50,   255,  255,  255,  0,    0x00, 0x0A, 0x3B,
         0xF1, 0x02, 0x7C, '1', 'A', ';', '5', 0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3, 0x0F, 0xA4},
        {'K',  'V',  'C',  3,   7,   10,  20,  30,   41,   255,  255,  0,    0,    0x00, 0x0A, 0x3B,
         0xF1, 0x02, 0x7D, '2', '3', '4', '5', 0x13, 0x93, 0x17, 0x70, 0x17, 0x71, 0x17, 0x72},
    };
    kv::DeviceRecordList list;
    for (const auto& bytes : units)
        list.push_back(std::make_unique<kv::DeviceRecord>(kv::DeviceRecord::FromBytes(bytes)));
    return list;
}

// The wizard brought to a page the way a user walks there, without a
// network: the units of a search handed over, the list, the form, the page.
class WizardOnPage : public CKVWizardDlg {
public:
    explicit WizardOnPage(int page) : m_page(page) {}
    bool OnInitDialog() override {
        CKVWizardDlg::OnInitDialog();
        TakeFoundDevices(MadeUpUnits());
        if (m_page >= 5) GoToPage(5);
        if (m_page >= 6) GoToPage(6);
        GoToPage(m_page);
        return true;
    }

private:
    int m_page;
};

class PopupInState : public CPopupDlg {
public:
    explicit PopupInState(int state) : CPopupDlg(nullptr) { m_nSearchState = state; }
    bool OnInitDialog() override {
        platform::Dialog::OnInitDialog();
        LayOut();
        DescribeState();
        if (m_nSearchState == 1) {
            ShowControl(IDC_POPUP_EXIT, true);
            ShowControl(IDC_POPUP_TRY_AGAIN, true);
        }
        return true;
    }
};

QRect AreaRect(const Area& a) { return {a.x, a.y, a.width, a.height}; }

// ---- what is checked -------------------------------------------------------------

struct Findings {
    std::set<std::string> tight;  // "where: English text" that does not fit
    std::vector<std::string> untranslated;
};

std::string Id(const QWidget* control) { return control->objectName().mid(2).toStdString(); }

// Texts that do not fit, controls over one another or outside areas.
void CheckRoom(const platform::Dialog& dialog, const std::string& where,
               const std::vector<QRect>& areas, Findings& f) {
    QWidget* window = dialog.widget();
    std::vector<QWidget*> shown;
    for (QWidget* c : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden() && !c->isWindow()) shown.push_back(c);
    for (const platform::Unfitting& u : platform::TextsThatDoNotFit(dialog))
        f.tight.insert(where + " control " + std::to_string(u.id) + ": " + English(u.text));
    for (QWidget* c : shown) {
        const QRect r = dialog.GetControlRect(c->objectName().mid(2).toInt());
        if (!areas.empty() &&
            std::none_of(areas.begin(), areas.end(), [&](const QRect& a) { return a.contains(r); }))
            f.tight.insert(where + " control " + Id(c) + " is outside its area");
    }
    // Controls may share a border pixel or two; one over another is a fault.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRect both = shown[i]->geometry() & shown[j]->geometry();
            if (both.width() > 3 && both.height() > 3)
                f.tight.insert(where + " controls " + Id(shown[i]) + " and " + Id(shown[j]) +
                               " overlap");
        }
}

// Every text a person reads in the window, for the untranslated check.
void CheckTranslated(const platform::Dialog& dialog, const std::string& where, int pictureId,
                     Findings& f) {
    QWidget* window = dialog.widget();
    auto expect = [&](const QString& text, const std::string& what) {
        if (!text.isEmpty() && !Bracketed(text))
            f.untranslated.push_back(where + " " + what + ": \"" + text.toStdString() + "\"");
    };
    expect(window->windowTitle(), "title");
    expect(window->accessibleName(), "name");
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const std::string what = "control " + c->objectName().toStdString();
        if (!c->isWindow() && !c->isHidden()) {
            if (auto* label = dynamic_cast<platform::StaticControl*>(c))
                expect(label->PlainText(), what);
            if (auto* button = dynamic_cast<QAbstractButton*>(c)) expect(button->text(), what);
            expect(c->accessibleName(), what + "'s name");
        }
        if (auto* combo = dynamic_cast<platform::ComboBox*>(c))
            for (int i = 0; i < combo->count(); ++i) expect(combo->itemText(i), what + " entry");
        if (auto* list = dynamic_cast<platform::ListView*>(c))
            for (int k = 0; k < list->columnCount(); ++k)
                expect(list->horizontalHeaderItem(k)->text(), what + " heading");
    }
    if (QMenu* menu = dialog.SystemMenu())
        for (QAction* item : menu->actions())
            if (!item->isSeparator()) expect(item->text(), "window menu");
    // What a screen reader hears of the picture: no English piece in it.
    if (const PictureWords* english = FindPictureWords(pictureId)) {
        const std::string description = window->accessibleDescription().toStdString();
        for (const std::string& piece : DrawnTexts(*english))
            if (!StaysAsItIs(piece) && piece.find('\n') == std::string::npos &&
                description.find(piece) != std::string::npos)
                f.untranslated.push_back(where + " description: \"" + piece + "\"");
        if (description.find("Step ") != std::string::npos)
            f.untranslated.push_back(where + " description: \"Step\"");
    }
}

// The pictures' texts that did not fit, as the drawing program wrote them
// down for the pseudo-translation (the real languages stop the build).
void PictureFindings(Findings& f) {
    std::ifstream report(KV_PSEUDO_DIR "/pseudo-layout.txt");
    const QRegularExpression line(QStringLiteral("^picture (\\d+) at \\dx: .*?\"(.*?)\"( |$)"));
    for (std::string text; std::getline(report, text);) {
        const QRegularExpressionMatch m = line.match(QString::fromStdString(text));
        if (!m.hasMatch()) {
            f.tight.insert("picture report: " + text);
            continue;
        }
        QString quoted = m.captured(2);
        quoted.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
        std::string english = English(quoted);
        for (char& c : english)
            if (c == '\n') c = ' ';
        f.tight.insert("picture " + m.captured(1).toStdString() + ": " + english);
    }
}

Findings CheckEveryWindow(const std::string& code) {
    Findings f;
    for (int page = 0; page < CKVWizardDlg::PAGE_COUNT; ++page) {
        WizardOnPage wizard(page);
        EXPECT_TRUE(wizard.Create(true));
        const std::string where = "page " + std::to_string(page);
        std::vector<QRect> areas = {AreaRect(WIZARD_BUTTONS)};
        if (page == 5) areas.push_back(AreaRect(DEVICE_LIST));
        if (page == 6 || page == 8) areas.push_back(AreaRect(SETTINGS_FORM));
        CheckRoom(wizard, where, areas, f);
        if (code == "pseudo") CheckTranslated(wizard, where, ui::PagePictureId(page), f);
        if (code == "pseudo" && page == 6) {
            // The form's messages, as a user who typed wrong ports sees them.
            kvtest::BoxRecorder boxes;
            const std::pair<const char*, const char*> ports[] = {
                {"abc", "4002"}, {"0", "4002"}, {"3000", "4002"}, {"4001", "4001"}};
            for (const auto& [first, second] : ports) {
                wizard.GetEdit(IDC_EDIT_PORT1)->setText(first);
                wizard.GetEdit(IDC_EDIT_PORT2)->setText(second);
                EXPECT_FALSE(wizard.SendNetworkSettings());
            }
            for (const auto& box : boxes.boxes) {
                if (!Bracketed(QString::fromStdString(box.text)))
                    f.untranslated.push_back("message \"" + box.text + "\"");
                // The form's own checks are the program's: its name is
                // their caption.
                if (box.caption != platform::ProgramBaseName() &&
                    !Bracketed(QString::fromStdString(box.caption)))
                    f.untranslated.push_back("caption \"" + box.caption + "\"");
            }
            EXPECT_EQ(boxes.boxes.size(), 4u);
        }
        wizard.DestroyWindow();
    }
    for (int state : {0, 1}) {
        PopupInState popup(state);
        EXPECT_TRUE(popup.Create(true));
        const std::string where = "popup " + std::to_string(state);
        CheckRoom(popup, where, {AreaRect(POPUP_BUTTONS)}, f);
        if (code == "pseudo") CheckTranslated(popup, where, CPopupDlg::PictureId(state), f);
        popup.DestroyWindow();
    }
    CAboutDlg about;
    EXPECT_TRUE(about.Create(true));
    CheckRoom(about, "About box", {about.GetClientRect()}, f);
    if (code == "pseudo") {
        CheckTranslated(about, "About box", 0, f);
        for (int id : {IDS_ABOUTBOX, IDS_SOCKETS_INIT_FAILED})
            if (!Bracketed(QString::fromStdString(LoadString(id))))
                f.untranslated.push_back("string " + std::to_string(id));
    }
    about.DestroyWindow();
    if (code == "pseudo") PictureFindings(f);
    return f;
}

class TextsFit : public testing::Test {
protected:
    void TearDown() override { UseLanguage(std::nullopt); }
};

TEST_F(TextsFit, GermanFrenchAndSpanishFitEverywhere) {
    for (const char* code : {"de", "fr", "es"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(UseLanguage(LanguageNamed(code)));
        const Findings f = CheckEveryWindow(code);
        for (const std::string& t : f.tight) ADD_FAILURE() << code << ": " << t;
    }
}

// A text of the program shown without passing through translation shows
// in English here, without brackets: a fault in every language.
TEST_F(TextsFit, PseudoTranslationLeavesNothingUntranslatedAndShowsWhereRoomIsTight) {
    const std::optional<Language> pseudo = LanguageNamed("pseudo");
    ASSERT_TRUE(pseudo) << "no pseudo-translation in " KV_PSEUDO_DIR;
    ASSERT_FALSE(PseudoToEnglish().empty());
    ASSERT_TRUE(UseLanguage(pseudo));
    const Findings f = CheckEveryWindow("pseudo");
    for (const std::string& u : f.untranslated) ADD_FAILURE() << "not translated: " << u;

    std::set<std::string> listed;
    std::ifstream file(KV_TIGHT_LIST);
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#') listed.insert(line);
    for (const std::string& t : f.tight)
        if (!listed.count(t))
            ADD_FAILURE() << "a 40 % longer language has no room here (make room, or list it in "
                             "tests/ui/pseudo-tight.txt): "
                          << t;
    for (const std::string& l : listed)
        if (!f.tight.count(l))
            ADD_FAILURE() << "listed as tight but has room now (drop it from "
                             "tests/ui/pseudo-tight.txt): "
                          << l;
}

}  // namespace
