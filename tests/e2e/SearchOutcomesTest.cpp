// What the wizard makes of a search that finds nothing: "Try again" keeps it
// on page 4 and searches anew, Esc in the popup goes back to page 3, EXIT in
// the popup closes the whole wizard. kvunit hears every request but answers
// too late to count, so the searches are real and find nothing. And Esc
// after a unit answered: that unit is listed.
#include "platform/DialogTemplate.h"
#include "platform/ListView.h"
#include "tests/support/GuiApp.h"
#include "tests/support/Screen.h"
#include "tests/support/WizardDriver.h"

using namespace res;
using namespace wiztest;

namespace {

const std::vector<Unit> kSlowUnit = {{{0x00, 0x0A, 0x3B, 0x00, 0x00, 0x01},
                                      4,
                                      12,
                                      {192, 168, 1, 50},
                                      {255, 255, 255, 0},
                                      "1234",
                                      {4001, 4002, 4003, 4004}}};

bool NotFoundShown(QWidget* popup) {
    QWidget* tryAgain = ChildControl(popup, IDC_POPUP_TRY_AGAIN);
    QWidget* exit = ChildControl(popup, IDC_POPUP_EXIT);
    return tryAgain && exit && tryAgain->isVisible() && exit->isVisible();
}

TEST(WizardSearch, TryAgainEscAndExit) {
    UnitsOnSegment units(kSlowUnit, {"--reply-delay", "60000"});
    ASSERT_TRUE(units.Start()) << units.error();
    BoxRecorder boxes;
    CKVWizardDlg wizard;

    size_t firstSearch = 0, afterEsc = 0;
    int pageAtTryAgain = -1, pageInSecondSearch = -1;
    bool secondStartedSearching = false;
    // What the popup showed: the not-found picture with its two buttons,
    // then, searching anew, the searching picture alone.
    std::string notFoundScreen = "not seen", searchingScreen = "not seen";

    const int result = RunModal(wizard, [&] {
        for (int page = 1; page <= 3; ++page) ASSERT_TRUE(Click(wizard, IDC_NEXT));
        ASSERT_PAGE(wizard, 3);

        // The first search ends with nothing found: "Try again".
        WhenReady tryAgain(
            [] { return NotFoundShown(ModalOf(IDD_POPUP_DIALOG)); },
            [&] {
                firstSearch = units.kvunit().WaitForEvents("recv", "KVD", 25, 1000).size();
                pageAtTryAgain = wizard.Page();
                notFoundScreen =
                    ScreenMismatch(ModalOf(IDD_POPUP_DIALOG), platform::MODAL_FRAME_PX, 141);
                QTest::mouseClick(ChildControl(ModalOf(IDD_POPUP_DIALOG), IDC_POPUP_TRY_AGAIN),
                                  Qt::LeftButton);
            });
        // A new popup searches again (new requests, buttons hidden): Esc.
        WhenReady esc(
            [&] {
                QWidget* popup = ModalOf(IDD_POPUP_DIALOG);
                return tryAgain.done() && popup && !NotFoundShown(popup) &&
                       units.Count("recv", "KVD") > firstSearch;
            },
            [&] {
                secondStartedSearching = true;
                pageInSecondSearch = wizard.Page();
                searchingScreen =
                    ScreenMismatch(ModalOf(IDD_POPUP_DIALOG), platform::MODAL_FRAME_PX, 140);
                QTest::keyClick(ModalOf(IDD_POPUP_DIALOG), Qt::Key_Escape);
            });
        ASSERT_TRUE(Click(wizard, IDC_NEXT));
        ASSERT_TRUE(esc.done());
        EXPECT_EQ(pageAtTryAgain, 4);
        EXPECT_EQ(pageInSecondSearch, 4);
        EXPECT_EQ(notFoundScreen, "");
        EXPECT_EQ(searchingScreen, "");
        EXPECT_EQ(firstSearch, 25u);
        ASSERT_PAGE(wizard, 3);
        EXPECT_EQ(ModalOf(IDD_POPUP_DIALOG), nullptr);
        afterEsc = units.Count("recv", "KVD");

        // NEXT searches once more; EXIT in the popup closes the wizard.
        WhenReady exit([] { return NotFoundShown(ModalOf(IDD_POPUP_DIALOG)); },
                       [&] {
                           QTest::mouseClick(
                               ChildControl(ModalOf(IDD_POPUP_DIALOG), IDC_POPUP_EXIT),
                               Qt::LeftButton);
                       });
        ASSERT_TRUE(Click(wizard, IDC_NEXT));
        ASSERT_TRUE(exit.done());
        EXPECT_TRUE(wizard.IsEnded());
        EXPECT_FALSE(wizard.IsWindowVisible());
        EXPECT_EQ(ModalOf(IDD_POPUP_DIALOG), nullptr);
    });

    EXPECT_EQ(result, platform::IDCANCEL);
    EXPECT_TRUE(secondStartedSearching);
    EXPECT_GT(afterEsc, firstSearch);
    // The last search sent its 25 requests and nothing follows the close.
    const size_t total = units.kvunit().WaitForEvents("recv", "KVD", afterEsc + 25, 1000).size();
    EXPECT_EQ(total, afterEsc + 25);
    QTest::qWait(600);
    EXPECT_EQ(units.Count("recv", "KVD"), total) << "requests after the wizard closed";
    ExpectNoBoxes(boxes);
}

// Esc while the search runs, after a unit's reply has been read: what was
// found counts more than how the popup closed, so the wizard lists that
// unit on page 5, and the search stops there.
TEST(WizardSearch, EscAfterAReplyListsTheUnit) {
    UnitsOnSegment units(kSlowUnit);  // this time answering at once
    ASSERT_TRUE(units.Start()) << units.error();
    BoxRecorder boxes;
    CKVWizardDlg wizard;
    size_t requestsAtEsc = 0;
    RunModal(wizard, [&] {
        for (int page = 1; page <= 3; ++page) ASSERT_TRUE(Click(wizard, IDC_NEXT));
        // The third reply leaves after the third request: the first has been
        // read by the tick that sent the second or the third.
        WhenReady esc(
            [&] { return ModalOf(IDD_POPUP_DIALOG) && units.Count("send", "reply") >= 3; },
            [&] {
                requestsAtEsc = units.Count("recv", "KVD");
                QTest::keyClick(ModalOf(IDD_POPUP_DIALOG), Qt::Key_Escape);
            });
        ASSERT_TRUE(Click(wizard, IDC_NEXT));
        ASSERT_TRUE(esc.done());
        ASSERT_PAGE(wizard, 5);
        EXPECT_EQ(ModalOf(IDD_POPUP_DIALOG), nullptr);
        platform::ListView* list = wizard.GetListView(IDC_DEVICE_LIST);
        ASSERT_EQ(list->ItemCount(), 1);
        const Unit& u = kSlowUnit[0];
        EXPECT_EQ(RowTexts(list, 0), (std::vector<std::string>{u.MacText(), u.FirmwareText(),
                                                               u.IpText(), u.MaskText()}));
        EXPECT_EQ(wizard.FoundDevices().size(), 1u);
        QTest::qWait(500);
        EXPECT_LT(requestsAtEsc, 25u);
        EXPECT_EQ(units.Count("recv", "KVD"), requestsAtEsc) << "requests after Esc";
    });
    ExpectNoBoxes(boxes);
}

}  // namespace
