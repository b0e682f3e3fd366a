// What the wizard makes of a search that finds nothing: "Try again" keeps it
// on page 4 and searches anew, Esc in the popup goes back to page 3, EXIT in
// the popup closes the whole wizard. kvunit hears every request but answers
// too late to count, so the searches are real and find nothing.
#include "tests/support/GuiApp.h"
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

    const int result = RunModal(wizard, [&] {
        for (int page = 1; page <= 3; ++page) ASSERT_TRUE(Click(wizard, IDC_NEXT));
        ASSERT_PAGE(wizard, 3);

        // The first search ends with nothing found: "Try again".
        WhenReady tryAgain(
            [] { return NotFoundShown(ModalOf(IDD_POPUP_DIALOG)); },
            [&] {
                firstSearch = units.kvunit().WaitForEvents("recv", "KVD", 25, 1000).size();
                pageAtTryAgain = wizard.Page();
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
                QTest::keyClick(ModalOf(IDD_POPUP_DIALOG), Qt::Key_Escape);
            });
        ASSERT_TRUE(Click(wizard, IDC_NEXT));
        ASSERT_TRUE(esc.done());
        EXPECT_EQ(pageAtTryAgain, 4);
        EXPECT_EQ(pageInSecondSearch, 4);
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

}  // namespace
