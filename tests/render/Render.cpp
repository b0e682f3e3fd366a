// kvrender: draws one wizard page or one search-popup state, offscreen, to a
// PNG file: the page's picture with the controls that page shows.
//
//   kvrender --page N [--demo] [--show ID,...] [--hide ID,...] out.png
//   kvrender --popup STATE out.png
//   kvrender --about out.png
//
// The wizard's layout and each page's visible controls are laid out here the
// way the wizard window lays them out; --show/--hide change the set.

#include "platform/Application.h"
#include "platform/Dialog.h"
#include "res/ResourceIds.h"
#include "res/Templates.h"
#include "ui/PagePainting.h"
#include "ui/TransparentStatic.h"

#include <QPainter>
#include <QPixmap>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace res;

namespace {

// Ids that page 6 adds to its visible set; they go into a std::set, so their order here changes
// nothing.
const std::vector<int> SETTINGS_FORM = {1001, 1002, 1003, 1026, 1004, 1027, 1007, 1008, 1011, 1014, 1017,
                                        1020, 1009, 1012, 1015, 1018, 1010, 1013, 1016, 1019};
// Ids that page 8 adds to its visible set.
const std::vector<int> WIRELESS_FORM = {1032, 1033, 1034, 1035, 1037, 1036};

// Builds the default visible set from the page number alone: IDC_NEXT always, IDC_BACK from page 1
// on, plus the extras of pages 5, 6 and 8. Page 0 gets just {IDC_NEXT}; page 7 gets {IDC_NEXT,
// IDC_BACK}.
std::set<int> PageControls(int page)
{
    std::set<int> shown = {IDC_NEXT};
    if (page > 0)
        shown.insert(IDC_BACK);
    if (page == 5)
        shown.insert({IDC_EXIT, IDC_DEVICE_LIST});
    if (page == 6) {
        shown.insert(IDC_WIFI);
        shown.insert(SETTINGS_FORM.begin(), SETTINGS_FORM.end());
    }
    if (page == 8)
        shown.insert(WIRELESS_FORM.begin(), WIRELESS_FORM.end());
    return shown;
}

// Wizard page built from WizardTemplate, with the page's picture painted as background and only
// the ids in m_shown visible.
class PageWindow : public platform::Dialog {
public:
    PageWindow(int page, std::set<int> shown, bool demo)
        : Dialog(WizardTemplate()), m_page(page), m_shown(std::move(shown)), m_demo(demo)
    {
    }

    bool OnInitDialog() override
    {
        // The base setup runs first; everything below finds the dialog's controls by id after it.
        Dialog::OnInitDialog();
        // Nine label ids, matching the size of m_labels and the loop bound; each is subclassed
        // into a CTransparentStatic.
        const int labels[] = {1020, 1017, 1014, 1011, 1008, 1007, 1004, 1003, 1001};
        for (int i = 0; i < 9; ++i)
            m_labels[i].SubclassWindow(GetStatic(labels[i]));
        Layout();
        // Every control of the template is shown or hidden. An id in m_shown that the template
        // lacks has no effect, and a template control missing from m_shown is hidden.
        for (const platform::ControlTemplate& control : Template().controls)
            ShowControl(control.id, m_shown.count(control.id) > 0);
        // Page 7 keeps the same button but labels it EXIT.
        if (m_page == 7)
            SetDlgItemText(IDC_NEXT, "EXIT");
        // Demo data goes in after show/hide, so it fills controls whether or not they are visible.
        if (m_demo)
            FillDemo();
        return true;
    }

    void OnPaint(QPainter& painter) override
    {
        // The page picture is scaled to the whole client area on each paint.
        const QRect client = GetClientRect();
        ui::PaintPicture(painter, ui::PagePictureId(m_page), client.width(), client.height());
    }

private:
    void Layout()
    {
        const QRect window = GetWindowRect();
        // The window is fixed at 600 by 400 and keeps its position.
        MoveWindow(window.x(), window.y(), 600, 400);
        MoveControl(IDC_DEVICE_LIST, QRect(130, 90, 445, 230));
        // Each pair is an edit and the combo on its row. The edit keeps its x and width but takes
        // the combo's y and height, so the row lines up.
        const int rows[4][2] = {{1009, 1010}, {1012, 1013}, {1015, 1016}, {1018, 1019}};
        for (const auto& row : rows) {
            const QRect edit = GetControlRect(row[0]);
            const QRect combo = GetControlRect(row[1]);
            MoveControl(row[0], QRect(edit.x(), combo.y(), edit.width(), combo.height()));
        }
        // NEXT goes to the bottom-right corner with a 10-pixel margin: a 60 by 24 button lands at
        // (530, 366).
        const QRect next = GetControlRect(IDC_NEXT);
        const QRect placedNext(590 - next.width(), 390 - next.height(), next.width(), next.height());
        MoveControl(IDC_NEXT, placedNext);
        // BACK and then EXIT step leftward from the NEXT rect just placed, 10 pixels apart. Each
        // keeps its own width and takes NEXT's y and height, so the order of these moves matters.
        const int backWidth = GetControlRect(IDC_BACK).width();
        const QRect back(placedNext.x() - 10 - backWidth, placedNext.y(), backWidth, placedNext.height());
        MoveControl(IDC_BACK, back);
        const int exitWidth = GetControlRect(IDC_EXIT).width();
        MoveControl(IDC_EXIT, QRect(back.x() - 10 - exitWidth, back.y(), exitWidth, back.height()));
    }

    // Made-up units and settings, for screenshots.
    void FillDemo()
    {
        platform::ListView* list = GetListView(IDC_DEVICE_LIST);
        // The device list gets four columns, 470 pixels wide in all, and three rows, with the
        // first row selected.
        list->SetExtendedStyle(platform::LVS_EX_GRIDLINES | platform::LVS_EX_FULLROWSELECT | platform::LVS_EX_FLATSB);
        const char* headings[] = {"VEXA MAC Address", "Firmware", "IP Address", "Netmask"};
        const int widths[] = {150, 60, 130, 130};
        for (int c = 0; c < 4; ++c)
            list->InsertColumn(c, headings[c], widths[c]);
        const std::array<const char*, 4> rows[] = {
            {"00:1A:2B:3C:4D:5E", "2.0", "192.168.0.5", "255.255.255.0"},
            {"00:1A:2B:3C:4D:71", "1.10", "10.0.0.23", "255.0.0.0"},
            {"00:1A:2B:3C:50:02", "2.1", "169.254.7.9", "255.255.0.0"},
        };
        for (int r = 0; r < 3; ++r) {
            list->InsertItem(r, rows[r][0]);
            for (int c = 1; c < 4; ++c)
                list->SetItemText(r, c, rows[r][c]);
        }
        list->SetItemSelected(0, true);

        SetDlgItemText(IDC_EDIT_MAC, "00:1A:2B:3C:4D:5E");
        GetIpAddressCtrl(IDC_IPADDRESS)->SetAddress(0xC0A80005);
        GetIpAddressCtrl(IDC_NETMASK)->SetAddress(0xFFFFFF00);
        // Port boxes get 4001 to 4004, and each type combo gets the index at the same position in
        // typeIndex.
        const int ports[] = {IDC_EDIT_PORT1, IDC_EDIT_PORT2, IDC_EDIT_PORT3, IDC_EDIT_PORT4};
        const int types[] = {IDC_COMBO_TYPE1, IDC_COMBO_TYPE2, IDC_COMBO_TYPE3, IDC_COMBO_TYPE4};
        const int typeIndex[] = {0, 4, 6, 10};
        for (int i = 0; i < 4; ++i) {
            SetDlgItemText(ports[i], std::to_string(4001 + i));
            GetComboBox(types[i])->SetCurSel(typeIndex[i]);
        }
        GetComboBox(IDC_COMBO_CONNECTION)->SetCurSel(0);
        SetDlgItemText(IDC_EDIT_USERNAME, "field");
        SetDlgItemText(IDC_EDIT_PASSWORD, "kv-demo");
    }

    int m_page;
    std::set<int> m_shown;
    bool m_demo;
    // Nine statics subclassed in OnInitDialog; they live as long as the window object.
    CTransparentStatic m_labels[9];
};

// Search popup built from PopupTemplate, its picture chosen by state.
class PopupWindow : public platform::Dialog {
public:
    explicit PopupWindow(int state) : Dialog(PopupTemplate()), m_state(state) {}

    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        const QRect window = GetWindowRect();
        // The window is fixed at 314 by 182. EXIT's bottom-right corner sits at (300, 170), and
        // Try again takes the same size 10 pixels to its left. With 72 by 20 buttons, Try again
        // lands at (146, 150) and EXIT at (228, 150).
        MoveWindow(window.x(), window.y(), 314, 182);
        const QRect exitRect = GetControlRect(IDC_POPUP_EXIT);
        const int w = exitRect.width(), h = exitRect.height();
        MoveControl(IDC_POPUP_EXIT, QRect(300 - w, 170 - h, w, h));
        MoveControl(IDC_POPUP_TRY_AGAIN, QRect(290 - 2 * w, 170 - h, w, h));
        // Only state 1 forces both buttons visible; other states leave them as the template made
        // them.
        if (m_state == 1) {
            ShowControl(IDC_POPUP_EXIT, true);
            ShowControl(IDC_POPUP_TRY_AGAIN, true);
        }
        return true;
    }

    void OnPaint(QPainter& painter) override
    {
        const QRect client = GetClientRect();
        ui::PaintPicture(painter, ui::SearchPictureId(m_state), client.width(), client.height());
    }

private:
    int m_state;
};

// Splits on commas and converts each piece with atoi, so a non-numeric or empty piece becomes 0.
// ",5" gives {0, 5}, while "5," gives {5} because the loop stops once start reaches the end.
// Duplicates collapse in the set.
std::set<int> ParseIds(const std::string& list)
{
    std::set<int> ids;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        ids.insert(std::atoi(list.substr(start, end - start).c_str()));
        start = end + 1;
    }
    return ids;
}

// Exit code 2 marks bad arguments, kept apart from 1 for a failed write.
int Usage()
{
    std::fprintf(stderr,
                 "usage: kvrender --page N [--demo] [--show ID,...] [--hide ID,...] out.png\n"
                 "       kvrender --popup STATE out.png\n"
                 "       kvrender --about out.png\n");
    return 2;
}

// Returns false with nothing written if the dialog cannot be created. Otherwise it grabs the
// widget as drawn and saves it as PNG, converting the path from the local 8-bit encoding.
bool Save(platform::Dialog& dialog, const std::string& path)
{
    if (!dialog.Create(false))
        return false;
    const bool saved = dialog.widget()->grab().save(QString::fromLocal8Bit(path.c_str()), "PNG");
    // The window is destroyed whether or not the save worked.
    dialog.DestroyWindow();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen rendering is chosen only when the caller has not set a platform. It is set before
    // the application starts, which is when Qt reads this variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return platform::RunApplication(argc, argv, [argc, argv]() -> int {
        int page = -1, popup = -1;
        bool demo = false, about = false;
        std::set<int> show, hide;
        std::string out;
        // Options that take a value match only when a value follows; otherwise they fall through
        // to Usage. The first argument not starting with '-' is the output path, and a second such
        // argument is an error. A repeated --show or --hide replaces the earlier list.
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const bool hasValue = i + 1 < argc;
            if (arg == "--page" && hasValue)
                page = std::atoi(argv[++i]);
            else if (arg == "--popup" && hasValue)
                popup = std::atoi(argv[++i]);
            else if (arg == "--demo")
                demo = true;
            else if (arg == "--about")
                about = true;
            else if (arg == "--show" && hasValue)
                show = ParseIds(argv[++i]);
            else if (arg == "--hide" && hasValue)
                hide = ParseIds(argv[++i]);
            else if (!arg.empty() && arg[0] != '-' && out.empty())
                out = arg;
            else
                return Usage();
        }
        // Exactly one mode must be given: "--page 3 --about x.png" sums to 2 and is rejected. A
        // negative page or popup number counts as no mode.
        if (out.empty() || (page >= 0) + (popup >= 0) + about != 1)
            return Usage();

        bool saved = false;
        if (about) {
            platform::Dialog window(AboutTemplate());
            saved = Save(window, out);
        } else if (popup >= 0) {
            PopupWindow window(popup);
            saved = Save(window, out);
        } else {
            // Hide is applied after show, so an id named in both ends up hidden.
            std::set<int> shown = PageControls(page);
            shown.insert(show.begin(), show.end());
            for (int id : hide)
                shown.erase(id);
            PageWindow window(page, shown, demo);
            saved = Save(window, out);
        }
        if (!saved) {
            std::fprintf(stderr, "kvrender: could not write %s\n", out.c_str());
            return 1;
        }
        return 0;
    });
}
