#pragma once
// The device search: a small modal popup that broadcasts the discovery
// request every 200 ms, 25 times, and turns the replies into records.

#include <cstdint>

#include "link/UdpSocket.h"
#include "platform/Dialog.h"
#include "wire/DeviceRecord.h"

class CPopupDlg : public platform::Dialog {
public:
    static constexpr int SEARCH_TIMER_ID = 1;
    // At most this much leaves the socket's ring per tick: 33 whole replies
    // and a byte; a larger backlog waits for the next tick.
    static constexpr int READ_PER_TICK = 1024;
    static constexpr int RECV_BUF_SIZE = 8192;
    static constexpr int OUTER_WIDTH = 314;
    static constexpr int OUTER_HEIGHT = 182;

    explicit CPopupDlg(platform::Dialog* parent);
    ~CPopupDlg() override;

    bool DestroyWindow() override;
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;      // Enter does nothing
    void OnCancel() override;  // closes with no flag set
    void OnPaint(QPainter& painter) override;
    void OnTimer(int timerId) override;

    // The popup's size and its buttons' places (without the socket and the
    // timer, so the window can also be drawn for a picture of it).
    void LayOut();

    // The picture of a search state: 140 searching, 141 nothing found, 0 none.
    static int PictureId(int searchState);
    // For screen readers: the window named by its picture's title and
    // described by its words, for the current search state.
    void DescribeState();

    void OnBnClickedExit();
    void OnBnClickedTryAgain();

    int m_nSearchState = 0;  // 0 searching (picture 140), 1 nothing found (141)
    CUDPSocket m_socket;
    // Bytes taken from the socket and not yet parsed: at most 30 between
    // ticks plus one tick's read, so appending needs no bound test.
    uint8_t m_recvBuf[RECV_BUF_SIZE];
    int m_nRecvLen = 0;
    int m_nTicks = 0;  // ticks handled, which is also requests sent
    int m_bExit = 0;
    int m_bTryAgain = 0;
    // Owns the records until whoever reads the outcome takes them.
    kv::DeviceRecordList m_listFound;

    // A tick that finds an earlier one still running (only possible through
    // a nested loop) is dropped, not queued.
    static int s_bInTimer;
};
