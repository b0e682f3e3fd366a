// kvrender: draws one wizard page or one search-popup state, offscreen, to a
// PNG file, through the program's own windows: the wizard window is filled
// with made-up units and walked to the page, so the picture shows exactly
// what the wizard lays out there.
//
//   kvrender [--language CODE] --page N [--show ID,...] [--hide ID,...] out.png
//   kvrender [--language CODE] --popup STATE out.png
//   kvrender [--language CODE] --about out.png
//   kvrender [--language CODE] --describe (--page N | --popup STATE)
//
// No socket is opened: the popup is drawn without starting its search.
// --describe prints, instead of drawing, what the window tells screen
// readers the page (or search state) shows: its picture's words.
// --language draws in one of the languages the program carries ("de"),
// "en", or "pseudo", the pseudo-translation of the build tree; without it
// the language is the environment's, as in kvwizard.

#include "link/PopupDlg.h"
#include "platform/Application.h"
#include "res/Languages.h"
#include "ui/AboutDlg.h"
#include "ui/PagePainting.h"
#include "ui/WizardDlg.h"
#include "wire/DeviceRecord.h"

#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

// Three units as they would answer a search (made up for pictures).
kv::DeviceRecord DemoUnit(int i) {
    static const uint8_t units[3][kv::RECORD_LEN] = {
        {'K',  'V',  'C',  4,   12,  192, 168, 1,    50,   255,  255,  255,  0,    0x00, 0x0A, 0x3B,
         0xF1, 0x02, 0x7C, '1', 'A', ';', '5', 0x0F, 0xA1, 0x0F, 0xA2, 0x0F, 0xA3, 0x0F, 0xA4},
        {'K',  'V',  'C',  3,   7,   10,  20,  30,   41,   255,  255,  0,    0,    0x00, 0x0A, 0x3B,
         0xF1, 0x02, 0x7D, '2', '3', '4', '5', 0x13, 0x93, 0x17, 0x70, 0x17, 0x71, 0x17, 0x72},
        {'K',  'V',  'C',  5,   0,   169, 254, 10,   9,    255,  255,  0,    0,    0x00, 0x0A, 0x3B,
         0x00, 0x19, 0xA2, '9', ';', 'A', '1', 0x1B, 0x59, 0x1B, 0x5A, 0x1B, 0x5B, 0x1B, 0x5C},
    };
    return kv::DeviceRecord::FromBytes(units[i]);
}

class PageWindow : public CKVWizardDlg {
public:
    PageWindow(int page, std::set<int> show, std::set<int> hide)
        : m_page(page), m_show(std::move(show)), m_hide(std::move(hide)) {}

    bool OnInitDialog() override {
        CKVWizardDlg::OnInitDialog();
        kv::DeviceRecordList units;
        for (int i = 0; i < 3; ++i)
            units.push_back(std::make_unique<kv::DeviceRecord>(DemoUnit(i)));
        TakeFoundDevices(std::move(units));
        FormValues values = GetFormValues();
        values.userName = "tech";
        values.password = "kvdemo";
        values.connection = 0;
        SetFormValues(values);
        // Walk the way a user would (list, form, then the page), so each
        // page is filled as it would be.
        if (m_page >= 5) GoToPage(5);
        if (m_page >= 6) GoToPage(6);
        GoToPage(m_page);
        for (int id : m_show) ShowControl(id, true);
        for (int id : m_hide) ShowControl(id, false);
        return true;
    }

private:
    int m_page;
    std::set<int> m_show, m_hide;
};

class PopupWindow : public CPopupDlg {
public:
    explicit PopupWindow(int state) : CPopupDlg(nullptr) { m_nSearchState = state; }

    bool OnInitDialog() override {
        platform::Dialog::OnInitDialog();
        LayOut();
        if (m_nSearchState == 1) {
            ShowControl(1029, true);
            ShowControl(1022, true);
        }
        return true;
    }
};

std::set<int> ParseIds(const std::string& list) {
    std::set<int> ids;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        ids.insert(std::atoi(list.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return ids;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: kvrender [--language CODE] --page N [--show ID,...] [--hide ID,...] "
                 "out.png\n"
                 "       kvrender [--language CODE] --popup STATE out.png\n"
                 "       kvrender [--language CODE] --about out.png\n"
                 "       kvrender [--language CODE] --describe (--page N | --popup STATE)\n");
    return 2;
}

// The language to draw in: code ("en" for English), or the environment's
// when code is empty, as kvwizard chooses it. false for a language the
// program does not carry.
bool UseLanguage(const std::string& code) {
    if (code.empty()) return res::UseLanguage(res::LanguageFor(QLocale::system()));
    if (code == "en") return res::UseLanguage(std::nullopt);
    for (const res::Language& language : res::Languages())
        if (language.code == code) return res::UseLanguage(language);
    if (code == "pseudo") return res::UseLanguage(res::LanguageFromFiles(code, KV_PSEUDO_DIR));
    return false;
}

bool Save(platform::Dialog& dialog, const std::string& path) {
    if (!dialog.Create(false)) return false;
    const bool saved = dialog.widget()->grab().save(QString::fromLocal8Bit(path.c_str()), "PNG");
    dialog.DestroyWindow();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return platform::RunApplication(argc, argv, [argc, argv]() -> int {
        int page = -1, popup = -1;
        bool about = false, describe = false;
        std::string language;
        std::set<int> show, hide;
        std::string out;
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--language" && hasValue)
                language = argv[++i];
            else if (arg == "--page" && hasValue)
                page = std::atoi(argv[++i]);
            else if (arg == "--popup" && hasValue)
                popup = std::atoi(argv[++i]);
            else if (arg == "--about")
                about = true;
            else if (arg == "--describe")
                describe = true;
            else if (arg == "--show" && hasValue)
                show = ParseIds(argv[++i]);
            else if (arg == "--hide" && hasValue)
                hide = ParseIds(argv[++i]);
            else if (!arg.empty() && arg[0] != '-' && out.empty())
                out = arg;
            else
                return Usage();
        }
        if ((page >= 0) + (popup >= 0) + about != 1 || page > 8 || popup > 1) return Usage();
        if (!UseLanguage(language)) {
            std::fprintf(stderr, "kvrender: no language %s\n", language.c_str());
            return 2;
        }
        if (describe) {
            if (about || !out.empty()) return Usage();
            const int picture = page >= 0 ? ui::PagePictureId(page) : CPopupDlg::PictureId(popup);
            std::printf("%s\n", res::PictureDescriptionInUse(picture).c_str());
            return 0;
        }
        if (out.empty()) return Usage();

        bool saved = false;
        if (about) {
            CAboutDlg window;
            saved = Save(window, out);
        } else if (popup >= 0) {
            PopupWindow window(popup);
            saved = Save(window, out);
        } else {
            PageWindow window(page, show, hide);
            saved = Save(window, out);
        }
        if (!saved) {
            std::fprintf(stderr, "kvrender: could not write %s\n", out.c_str());
            return 1;
        }
        return 0;
    });
}
