#include "link/PopupDlg.h"

#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/DataExchange.h"
#include "platform/Fit.h"
#include "res/Languages.h"
#include "res/Pictures.h"
#include "res/ResourceIds.h"
#include "res/Templates.h"
#include "res/art/Words.h"
#include "wire/Protocol.h"
#include "wire/ReplyParser.h"

int CPopupDlg::s_bInTimer = 0;

CPopupDlg::CPopupDlg(platform::Dialog* parent) : platform::Dialog(res::PopupTemplate(), parent) {
    MapCommand(res::IDC_POPUP_EXIT, platform::BN_CLICKED, [this] { OnBnClickedExit(); });
    MapCommand(res::IDC_POPUP_TRY_AGAIN, platform::BN_CLICKED, [this] { OnBnClickedTryAgain(); });
}

CPopupDlg::~CPopupDlg() = default;

bool CPopupDlg::DestroyWindow() {
    KillTimer(SEARCH_TIMER_ID);
    return platform::Dialog::DestroyWindow();
}

void CPopupDlg::DoDataExchange(platform::DataExchange&) {}

bool CPopupDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    LayOut();
    DescribeState();

    m_socket.CreateBroadcast(kv::LOCAL_PORT);
    // The first request goes out at the first tick, not now.
    SetTimer(SEARCH_TIMER_ID, kv::SEARCH_TICK_MS);
    return true;
}

void CPopupDlg::LayOut() {
    const QRect outer = GetWindowRect();
    MoveWindow(outer.x(), outer.y(), OUTER_WIDTH, OUTER_HEIGHT);

    // EXIT keeps its size with its bottom-right corner at (300, 170);
    // "Try again" takes the same size 10 px to its left. Where a
    // translation needs it, both are as wide as the longer caption.
    const QRect exitRect = GetControlRect(res::IDC_POPUP_EXIT);
    const int w = std::max({exitRect.width(), platform::NeededWidth(GetButton(res::IDC_POPUP_EXIT)),
                            platform::NeededWidth(GetButton(res::IDC_POPUP_TRY_AGAIN))});
    const int h = exitRect.height();
    MoveControl(res::IDC_POPUP_EXIT, QRect(300 - w, 170 - h, w, h));
    MoveControl(res::IDC_POPUP_TRY_AGAIN, QRect(290 - 2 * w, 170 - h, w, h));
}

void CPopupDlg::OnOK() {}

void CPopupDlg::OnCancel() { platform::Dialog::OnCancel(); }

int CPopupDlg::PictureId(int searchState) {
    switch (searchState) {
        case 0:
            return res::IDB_SEARCHING;
        case 1:
            return res::IDB_NOT_FOUND;
        default:
            return 0;
    }
}

void CPopupDlg::DescribeState() {
    const int picture = PictureId(m_nSearchState);
    if (const std::optional<res::PictureWords> words = res::PictureWordsInUse(picture))
        SetWindowAccessibleName(words->title);
    SetWindowDescription(res::PictureDescriptionInUse(picture));
}

void CPopupDlg::OnPaint(QPainter& painter) {
    // Loaded afresh at every paint; nothing is filled first.
    const QRect client = GetClientRect();
    res::PaintPicture(painter, PictureId(m_nSearchState), client.width(), client.height());
}

void CPopupDlg::OnTimer(int) {
    if (s_bInTimer) return;
    s_bInTimer = 1;
    if (m_nTicks >= kv::SEARCH_TICKS) {
        s_bInTimer = 0;
        return;
    }

    m_socket.SendTo(kv::DISCOVERY_REQUEST, kv::REQUEST_LEN, kv::DISCOVERY_PORT);

    // ReadData drains the socket itself when its ring is empty, so replies
    // already waiting count even if their arrival was not announced yet.
    uint8_t chunk[READ_PER_TICK];
    const int c = m_socket.ReadData(chunk, READ_PER_TICK);
    if (c > 0) {
        std::memcpy(m_recvBuf + m_nRecvLen, chunk, size_t(c));
        m_nRecvLen += c;
        m_nRecvLen = kv::ParseReplies(m_recvBuf, m_nRecvLen, m_listFound);
    }

    ++m_nTicks;
    if (m_nTicks == kv::SEARCH_TICKS) {
        if (!m_listFound.empty()) {
            platform::Dialog::OnOK();
        } else {
            ShowControl(res::IDC_POPUP_EXIT, true);
            ShowControl(res::IDC_POPUP_TRY_AGAIN, true);
            m_nSearchState = 1;
            Invalidate(false);
            DescribeState();
        }
    }
    s_bInTimer = 0;
}

void CPopupDlg::OnBnClickedExit() {
    m_bExit = 1;
    platform::Dialog::OnCancel();
}

void CPopupDlg::OnBnClickedTryAgain() {
    m_bTryAgain = 1;
    platform::Dialog::OnCancel();
}
