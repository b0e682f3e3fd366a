// The search popup run modally in real time against the segment: its
// 200 ms ticks and 25 requests, the not-found state, and what ends a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <numeric>

#include "link/PopupDlg.h"
#include "res/ResourceIds.h"
#include "tests/support/Kvunit.h"
#include "tests/support/PopupFixtures.h"
#include "wire/Protocol.h"

namespace {

using popuptest::MonotonicNow;

constexpr double GIVE_UP_S = 15;  // a run that is still open by then has failed

// Notes when the search started: its first tick is due one period later.
class TimedPopup : public CPopupDlg {
public:
    TimedPopup() : CPopupDlg(nullptr) {}
    bool OnInitDialog() override {
        const bool result = CPopupDlg::OnInitDialog();
        openedAt = MonotonicNow();
        return result;
    }
    double openedAt = 0;
};

// Runs the popup modally while watch looks at it every 10 ms; a run that
// hangs is ended after GIVE_UP_S so the test fails instead of timing out.
int RunWatched(TimedPopup& popup, const std::function<void()>& watch, bool& gaveUp) {
    const double start = MonotonicNow();
    gaveUp = false;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!popup.widget()) return;
        if (MonotonicNow() - start > GIVE_UP_S) {
            gaveUp = true;
            popup.EndDialog(platform::IDCANCEL);
            return;
        }
        watch();
    });
    timer.start();
    const int result = popup.DoModal();
    timer.stop();
    return result;
}

// The segment's end of a pipe: times of the requests a listener saw.
class TimesPipe {
public:
    TimesPipe() {
        if (pipe(m_fd) != 0) m_fd[0] = m_fd[1] = -1;
    }
    ~TimesPipe() {
        for (int fd : m_fd)
            if (fd >= 0) close(fd);
    }
    void Write(const std::vector<double>& times) {
        (void)!write(m_fd[1], times.data(), times.size() * sizeof(double));
    }
    std::vector<double> Read() {
        close(m_fd[1]);
        m_fd[1] = -1;
        std::vector<double> times;
        double t;
        while (read(m_fd[0], &t, sizeof t) == sizeof t) times.push_back(t);
        return times;
    }

private:
    int m_fd[2];
};

class SearchTest : public testing::Test {
protected:
    void SetUp() override { SKIP_OUTSIDE_PRIVATE_NETWORK(); }
};

TEST_F(SearchTest, WithoutUnitsSends25RequestsThenWaitsQuietlyForTheUser) {
    // Where units would listen: notes the arrival of every request and stops
    // after 3 s without one, so requests after the 25th are counted too.
    TimesPipe times;
    auto listener = kvtest::RunOnSegment([&] {
        kvtest::UdpPeer peer(kv::DISCOVERY_PORT);
        if (!peer.IsBound()) return 1;
        kvtest::SignalReady();
        std::vector<double> seen;
        int notKvd = 0;
        while (auto d = peer.Receive(seen.empty() ? 10000 : 3000)) {
            seen.push_back(MonotonicNow());
            if (d->bytes != std::vector<uint8_t>{'K', 'V', 'D'} || d->fromPort != kv::LOCAL_PORT)
                ++notKvd;
            if (seen.size() > 100) break;
        }
        times.Write(seen);
        return notKvd == 0 ? 0 : 2;
    });
    ASSERT_TRUE(listener.WaitReady());

    TimedPopup popup;
    bool quietWhileSearching = true;  // no buttons, picture 140
    double endedAt = 0;
    bool exitShown = false, tryAgainShown = false;
    int stateAtEnd = -1, ticksBeforeExit = -1;
    bool gaveUp;
    const int result = RunWatched(
        popup,
        [&] {
            if (popup.m_nTicks < kv::SEARCH_TICKS) {
                if (popup.IsControlVisible(res::IDC_POPUP_EXIT) ||
                    popup.IsControlVisible(res::IDC_POPUP_TRY_AGAIN) || popup.m_nSearchState != 0)
                    quietWhileSearching = false;
                return;
            }
            if (endedAt == 0) {
                endedAt = MonotonicNow();
                exitShown = popup.IsControlVisible(res::IDC_POPUP_EXIT);
                tryAgainShown = popup.IsControlVisible(res::IDC_POPUP_TRY_AGAIN);
                stateAtEnd = popup.m_nSearchState;
            } else if (ticksBeforeExit < 0 && MonotonicNow() - endedAt >= 2.0) {
                ticksBeforeExit = popup.m_nTicks;
                QTest::mouseClick(popup.GetButton(res::IDC_POPUP_EXIT), Qt::LeftButton);
            }
        },
        gaveUp);
    ASSERT_FALSE(gaveUp) << "the popup never reached the user's EXIT";

    EXPECT_TRUE(quietWhileSearching);
    EXPECT_TRUE(exitShown);
    EXPECT_TRUE(tryAgainShown);
    EXPECT_EQ(stateAtEnd, 1);
    EXPECT_EQ(CPopupDlg::PictureId(stateAtEnd), res::IDB_NOT_FOUND);
    EXPECT_EQ(ticksBeforeExit, kv::SEARCH_TICKS) << "ticks went on counting after the 25th";
    // 25 ticks of 200 ms: a shorter period would end the search early.
    EXPECT_GT(endedAt - popup.openedAt, 4.85);
    EXPECT_LT(endedAt - popup.openedAt, 5.6);

    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_EQ(popup.m_bExit, 1);
    EXPECT_EQ(popup.m_bTryAgain, 0);
    EXPECT_TRUE(popup.m_listFound.empty());

    EXPECT_EQ(listener.Wait(), 0)
        << "a datagram other than KVD from port 3001 reached the units' port";
    const std::vector<double> seen = times.Read();
    ASSERT_EQ(seen.size(), 25u);
    EXPECT_GT(seen.front() - popup.openedAt, 0.15)
        << "the first request must wait for the first tick";
    EXPECT_LT(seen.front() - popup.openedAt, 0.40);
    const double meanInterval = (seen.back() - seen.front()) / 24;
    EXPECT_GT(meanInterval, 0.192);
    EXPECT_LT(meanInterval, 0.260);
    // The 2 s of waiting before EXIT went by without a request.
    EXPECT_LT(seen.back(), endedAt + 0.1);
}

TEST_F(SearchTest, OneUnitAnsweringEveryRequestIsListedOnceWhenTheTwentyFifthTickEndsTheRun) {
    kvtest::Kvunit unit({"--units", "1"});
    ASSERT_TRUE(unit.Start()) << unit.error();

    TimedPopup popup;
    double firstFoundAt = 0;
    bool enterPressed = false, endedByEnter = false;
    bool gaveUp;
    const int result = RunWatched(
        popup,
        [&] {
            if (firstFoundAt == 0 && !popup.m_listFound.empty()) firstFoundAt = MonotonicNow();
            // Enter, well after the unit was found, must not end the search.
            if (firstFoundAt != 0 && !enterPressed && popup.m_nTicks >= 5) {
                enterPressed = true;
                QTest::keyClick(popup.widget(), Qt::Key_Return);
                endedByEnter = popup.IsEnded();
            }
        },
        gaveUp);
    const double closedAt = MonotonicNow();
    ASSERT_FALSE(gaveUp);

    EXPECT_EQ(result, platform::IDOK);
    EXPECT_TRUE(enterPressed);
    EXPECT_FALSE(endedByEnter);
    EXPECT_EQ(popup.m_nTicks, kv::SEARCH_TICKS);
    ASSERT_NE(firstFoundAt, 0);
    EXPECT_LT(firstFoundAt - popup.openedAt, 1.0);
    EXPECT_NEAR(closedAt - popup.openedAt, 5.0, 0.6)
        << "closed at the 25th tick, not at the first reply";
    EXPECT_EQ(popup.m_bExit, 0);
    EXPECT_EQ(popup.m_bTryAgain, 0);

    const auto replies = unit.WaitForEvents("send", "reply", 25);
    EXPECT_EQ(unit.Events("recv", "KVD").size(), 25u);
    ASSERT_GE(replies.size(), 2u) << "the unit should have answered request after request";
    ASSERT_EQ(popup.m_listFound.size(), 1u);
    const auto& record = popup.m_listFound.front()->bytes;
    EXPECT_EQ(std::vector<uint8_t>(record.begin(), record.end()), replies.front().Bytes());
}

// Esc ends the run at once, whatever was found so far, with neither flag set.
TEST_F(SearchTest, EscEndsTheSearchKeepingWhatWasParsed) {
    struct Case {
        const char* name;
        int units;            // 0: nobody answers
        size_t recordsAtEsc;  // Esc once this many are parsed (and one tick has run)
    };
    const Case cases[] = {{"two units parsed", 2, 2}, {"before any reply", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kvtest::Kvunit> unit;
        if (c.units > 0) {
            unit = std::make_unique<kvtest::Kvunit>(
                std::vector<std::string>{"--units", std::to_string(c.units)});
            ASSERT_TRUE(unit->Start()) << unit->error();
        }
        TimedPopup popup;
        int ticksAtEsc = -1;
        bool gaveUp;
        const int result = RunWatched(
            popup,
            [&] {
                if (ticksAtEsc < 0 && popup.m_nTicks >= 1 &&
                    popup.m_listFound.size() >= c.recordsAtEsc) {
                    ticksAtEsc = popup.m_nTicks;
                    QTest::keyClick(popup.widget(), Qt::Key_Escape);
                }
            },
            gaveUp);
        const double closedAt = MonotonicNow();
        ASSERT_FALSE(gaveUp);

        EXPECT_EQ(result, platform::IDCANCEL);
        EXPECT_EQ(popup.m_nTicks, ticksAtEsc) << "a tick ran after Esc";
        EXPECT_LT(closedAt - popup.openedAt, 2.0);
        EXPECT_EQ(popup.m_listFound.size(), c.recordsAtEsc);
        EXPECT_EQ(popup.m_bExit, 0);
        EXPECT_EQ(popup.m_bTryAgain, 0);
    }
}

}  // namespace
