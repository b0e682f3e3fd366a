/*
 * Makes room in the About box for translated text that is wider than the template allows. OK grows
 * to the left and keeps its right edge. Then each direct-child label that is too narrow widens to
 * the right, but stops 6 pixels short of OK's left edge. Because of that cap, a line can still end
 * up narrower than its text.
 */
#include "ui/AboutDlg.h"

#include "res/Templates.h"

#include "platform/Fit.h"
#include "platform/StaticControl.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>

CAboutDlg::CAboutDlg(platform::Dialog* owner) : platform::Dialog(res::AboutTemplate(), owner) {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(platform::DataExchange& dx) { platform::Dialog::DoDataExchange(dx); }

bool CAboutDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    QPushButton* ok = GetButton(platform::IDOK);
    if (!ok) return true;
    const int okNeed = platform::NeededWidth(ok);
    // The left edge moves by width minus need. For example, width 75 and need 90 move it 15 pixels
    // left, so the right edge stays put.
    if (okNeed > ok->width())
        ok->setGeometry(ok->geometry().adjusted(ok->width() - okNeed, 0, 0, 0));
    // The lines have no id of their own (IDC_STATIC): found as the window's
    // labels.
    for (auto* line :
         widget()->findChildren<platform::StaticControl*>(Qt::FindDirectChildrenOnly)) {
        const int need = platform::NeededWidth(line);
        if (need <= line->width()) continue;
        QRect r = line->geometry();
        r.setWidth(std::min(need, ok->geometry().left() - 6 - r.left()));
        line->setGeometry(r);
    }
    return true;
}
