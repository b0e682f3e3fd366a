// The search popup's tick driven by hand: the popup is open (modeless) with
// its timer stopped, replies are put on its socket from the segment, and
// each OnTimer call is one tick.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "link/PopupDlg.h"
#include "platform/Sync.h"
#include "res/ResourceIds.h"
#include "tests/support/Kvunit.h"
#include "tests/support/PopupFixtures.h"
#include "wire/Protocol.h"

namespace {

using popuptest::Bytes;
using popuptest::MakeReply;
using popuptest::Reply;

constexpr const char* COMPUTER = "10.77.0.1";

std::vector<uint8_t> RecordBytes(const kv::DeviceRecord& r) {
    return {r.bytes.begin(), r.bytes.end()};
}

class TicksTest : public testing::Test {
protected:
    void SetUp() override {
        SKIP_OUTSIDE_PRIVATE_NETWORK();
        ASSERT_TRUE(popup.Create(true));
        popup.KillTimer(CPopupDlg::SEARCH_TIMER_ID);
        ASSERT_TRUE(popup.m_socket.IsBound()) << "port 3001 is taken";
    }
    void TearDown() override { CPopupDlg::s_bInTimer = 0; }

    void Tick() { popup.OnTimer(CPopupDlg::SEARCH_TIMER_ID); }

    // Sends the datagrams from the segment to the popup's port, in order.
    static void SendFromSegment(const std::vector<std::vector<uint8_t>>& datagrams) {
        auto sender = kvtest::RunOnSegment([&] {
            kvtest::UdpPeer peer;
            for (const auto& d : datagrams)
                if (!peer.SendTo(COMPUTER, kv::LOCAL_PORT, d)) return 1;
            return 0;
        });
        ASSERT_EQ(sender.Wait(), 0);
    }

    // Lets the socket's arrival notices move what came into the ring until it
    // holds bytes (the timer is stopped, so no tick runs meanwhile).
    void AwaitRing(int bytes) {
        for (int waited = 0; waited < 3000 && popup.m_socket.GetDataLength() < bytes; waited += 5) {
            QCoreApplication::processEvents();
            platform::Sleep(5);
        }
        ASSERT_EQ(popup.m_socket.GetDataLength(), bytes);
    }

    CPopupDlg popup{nullptr};
};

// 1,240 bytes wait; a tick takes 1,024 of them.
TEST_F(TicksTest, FortyRepliesWaitingGive33RecordsAndOneKeptByteThen40) {
    std::vector<Reply> replies;
    std::vector<std::vector<uint8_t>> datagrams;
    for (int n = 1; n <= 40; ++n) {
        replies.push_back(
            MakeReply({0x00, 0x0A, 0x3B, 0x00, 0x01, uint8_t(n)}, {10, 0, 1, uint8_t(n)}));
        datagrams.push_back(Bytes(replies.back()));
    }
    ASSERT_NO_FATAL_FAILURE(SendFromSegment(datagrams));
    ASSERT_NO_FATAL_FAILURE(AwaitRing(40 * kv::RECORD_LEN));

    Tick();
    EXPECT_EQ(popup.m_nTicks, 1);
    EXPECT_EQ(popup.m_listFound.size(), 33u);
    ASSERT_EQ(popup.m_nRecvLen, 1);
    EXPECT_EQ(popup.m_recvBuf[0], 'K') << "the kept byte is the 34th reply's first";
    EXPECT_EQ(popup.m_socket.GetDataLength(), 40 * kv::RECORD_LEN - 1024);

    Tick();
    EXPECT_EQ(popup.m_nTicks, 2);
    EXPECT_EQ(popup.m_nRecvLen, 0);
    ASSERT_EQ(popup.m_listFound.size(), 40u);
    for (size_t i = 0; i < replies.size(); ++i)
        EXPECT_EQ(RecordBytes(*popup.m_listFound[i]), Bytes(replies[i])) << "record " << i;
}

// A piece that is not a reply throws the whole buffer away, yet a unit that
// answers every request is found at a later tick.
TEST_F(TicksTest, ANonReplyDiscardsTheBufferAndTheUnitIsFoundLater) {
    // Its answers come 100 ms after each request, so never inside the tick
    // that asked.
    kvtest::Kvunit unit({"--units", "1", "--reply-delay", "100"});
    ASSERT_TRUE(unit.Start()) << unit.error();

    const Reply first = MakeReply({0x02, 0x00, 0x00, 0x00, 0x00, 0x0A});
    const Reply junk = MakeReply({0x02, 0x00, 0x00, 0x00, 0x00, 0x0B}, {10, 0, 0, 9}, "KVJ");
    // The simulated unit's MAC with an address it never sends.
    const Reply third = MakeReply({0x00, 0x0A, 0x3B, 0x00, 0x00, 0x01}, {1, 2, 3, 4});
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({Bytes(first), Bytes(junk), Bytes(third)}));
    ASSERT_NO_FATAL_FAILURE(AwaitRing(3 * kv::RECORD_LEN));

    Tick();
    ASSERT_EQ(popup.m_listFound.size(), 1u);
    EXPECT_EQ(RecordBytes(*popup.m_listFound[0]), Bytes(first));
    EXPECT_EQ(popup.m_nRecvLen, 0) << "the piece after the non-reply must go with it";

    const auto answers = unit.WaitForEvents("send", "reply", 1);
    ASSERT_EQ(answers.size(), 1u) << "the unit did not answer the tick's request";
    ASSERT_NO_FATAL_FAILURE(AwaitRing(kv::RECORD_LEN));
    Tick();
    ASSERT_EQ(popup.m_listFound.size(), 2u);
    EXPECT_EQ(RecordBytes(*popup.m_listFound[1]), answers[0].Bytes());
    EXPECT_NE(RecordBytes(*popup.m_listFound[1]), Bytes(third));
}

// A tick that finds another still running does nothing: no request, no
// read, not counted.
TEST_F(TicksTest, ATickReenteredWhileOneRunsIsDroppedAndNotCounted) {
    // Counts the requests; its answers would come far too late to matter.
    kvtest::Kvunit unit({"--units", "1", "--reply-delay", "60000"});
    ASSERT_TRUE(unit.Start()) << unit.error();
    const Reply waiting = MakeReply({0x02, 0x00, 0x00, 0x00, 0x00, 0x0C});
    ASSERT_NO_FATAL_FAILURE(SendFromSegment({Bytes(waiting)}));
    ASSERT_NO_FATAL_FAILURE(AwaitRing(kv::RECORD_LEN));

    CPopupDlg::s_bInTimer = 1;  // as inside a tick whose nested loop delivers the next one
    Tick();
    const int guardAfter = CPopupDlg::s_bInTimer;
    CPopupDlg::s_bInTimer = 0;
    EXPECT_EQ(guardAfter, 1) << "the nested tick must leave the running tick's guard alone";
    EXPECT_EQ(popup.m_nTicks, 0);
    EXPECT_TRUE(popup.m_listFound.empty());
    EXPECT_EQ(popup.m_socket.GetDataLength(), kv::RECORD_LEN) << "the dropped tick read the socket";
    EXPECT_TRUE(unit.WaitForEvents("recv", "KVD", 1, 300).empty())
        << "the dropped tick sent a request";

    Tick();
    EXPECT_EQ(CPopupDlg::s_bInTimer, 0);
    EXPECT_EQ(popup.m_nTicks, 1);
    ASSERT_EQ(popup.m_listFound.size(), 1u);
    EXPECT_EQ(RecordBytes(*popup.m_listFound[0]), Bytes(waiting));
    EXPECT_EQ(unit.WaitForEvents("recv", "KVD", 1).size(), 1u);
}

// The not-found state: placed buttons, Enter ignored, and each button closes
// the popup with its own flag.
TEST(NotFoundStateTest, OffersExitAndTryAgainAndIgnoresEnter) {
    SKIP_OUTSIDE_PRIVATE_NETWORK();
    struct Case {
        const char* name;
        int button;
        int exit, tryAgain;
    };
    const Case cases[] = {{"EXIT", res::IDC_POPUP_EXIT, 1, 0},
                          {"Try again", res::IDC_POPUP_TRY_AGAIN, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPopupDlg popup(nullptr);
        ASSERT_TRUE(popup.Create(true));
        popup.KillTimer(CPopupDlg::SEARCH_TIMER_ID);
        EXPECT_EQ(popup.GetWindowRect().size(),
                  QSize(CPopupDlg::OUTER_WIDTH, CPopupDlg::OUTER_HEIGHT));

        popup.m_nTicks = kv::SEARCH_TICKS - 1;
        EXPECT_FALSE(popup.IsControlVisible(c.button));
        popup.OnTimer(CPopupDlg::SEARCH_TIMER_ID);
        EXPECT_EQ(CPopupDlg::s_bInTimer, 0);
        EXPECT_EQ(popup.m_nTicks, kv::SEARCH_TICKS);
        EXPECT_EQ(popup.m_nSearchState, 1);
        EXPECT_FALSE(popup.IsEnded()) << "nothing found: the popup waits for the user";
        EXPECT_TRUE(popup.IsControlVisible(res::IDC_POPUP_EXIT));
        EXPECT_TRUE(popup.IsControlVisible(res::IDC_POPUP_TRY_AGAIN));

        // EXIT's bottom-right corner at (300, 170); "Try again" 10 px to its left.
        const QRect exit = popup.GetControlRect(res::IDC_POPUP_EXIT);
        const QRect again = popup.GetControlRect(res::IDC_POPUP_TRY_AGAIN);
        EXPECT_EQ(exit.x() + exit.width(), 300);
        EXPECT_EQ(exit.y() + exit.height(), 170);
        EXPECT_EQ(again.size(), exit.size());
        EXPECT_EQ(again.x() + again.width(), exit.x() - 10);
        EXPECT_EQ(again.y(), exit.y());

        // Later ticks do nothing.
        popup.OnTimer(CPopupDlg::SEARCH_TIMER_ID);
        EXPECT_EQ(CPopupDlg::s_bInTimer, 0);
        EXPECT_EQ(popup.m_nTicks, kv::SEARCH_TICKS);

        QTest::keyClick(popup.widget(), Qt::Key_Return);
        EXPECT_FALSE(popup.IsEnded()) << "Enter closed the popup";

        QTest::mouseClick(popup.GetButton(c.button), Qt::LeftButton);
        EXPECT_TRUE(popup.IsEnded());
        EXPECT_EQ(popup.Result(), platform::IDCANCEL);
        EXPECT_EQ(popup.m_bExit, c.exit);
        EXPECT_EQ(popup.m_bTryAgain, c.tryAgain);
        EXPECT_TRUE(popup.m_listFound.empty());
    }
}

}  // namespace
