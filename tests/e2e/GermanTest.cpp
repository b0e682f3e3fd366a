// The wizard in German through its real windows, against kvunit in a
// private network: on pages 0, 5, 6 and 8 the window shows the German
// picture pixel for pixel wherever no control covers it, the German labels
// as the form draws them over it and the German buttons; what a screen
// reader hears of each page is the German table's words. A command the
// unit does not acknowledge is told in German, and in English as it always
// was.

#include "platform/ComboBox.h"
#include "res/Languages.h"
#include "tests/support/GuiApp.h"
#include "tests/support/Screen.h"
#include "tests/support/WizardDriver.h"
#include "ui/PagePainting.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace res;
using namespace wiztest;

namespace {

std::optional<Language> German() {
    for (const Language& l : Languages())
        if (l.code == "de") return l;
    return std::nullopt;
}

const std::vector<Unit> kUnits = {FORM_UNIT};

class InGerman : public testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        s_units = new UnitsOnSegment(kUnits);
        if (!s_units->Start()) FAIL() << s_units->error();
    }
    static void TearDownTestSuite() {
        delete s_units;
        s_units = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(UseLanguage(German())); }
    void TearDown() override { UseLanguage(std::nullopt); }
    static inline UnitsOnSegment* s_units = nullptr;
};

TEST_P(InGerman, PageShowsTheGermanPictureAndIsDescribedByItsWords) {
    const int page = GetParam();
    const int picture = ui::PagePictureId(page);
    BoxRecorder boxes;
    CKVWizardDlg wizard;
    RunModal(wizard, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.widget()));
        ASSERT_TRUE(BringToPage(wizard, page, kUnits));
        ASSERT_PAGE(wizard, page);
        std::vector<LabelCheck> labels;
        if (page == 6) labels = SettingsFormLabels();
        if (page == 8) labels = WirelessFormLabels();
        EXPECT_EQ(ScreenMismatch(wizard.widget(), platform::MODAL_FRAME_PX, picture, labels), "");

        const std::string description = wizard.widget()->accessibleDescription().toStdString();
        EXPECT_EQ(description, PictureDescriptionInUse(picture));
        EXPECT_NE(description.find(PictureWordsInUse(picture)->title), std::string::npos);
        EXPECT_EQ(description.find(FindPictureWords(picture)->title), std::string::npos)
            << "an English title in the German description";

        EXPECT_EQ(wizard.GetButton(IDC_NEXT)->text().toStdString(), "WEITER");
        EXPECT_EQ(wizard.GetWindowText(), "VEXA-Konfigurationsassistent");
        if (page == 6) {
            EXPECT_EQ(wizard.GetDlgItemText(IDC_LABEL_PORT1), "Anschluss 1");
            EXPECT_EQ(wizard.GetDlgItemText(IDC_LABEL_DEVICE_TYPE), "Gerätetyp");
        }
        if (page == 8) {
            EXPECT_EQ(wizard.GetDlgItemText(IDC_LABEL_USERNAME), "Benutzername:");
            EXPECT_EQ(wizard.GetComboBox(IDC_COMBO_CONNECTION)->itemText(0).toStdString(), "WLAN");
        }
    });
    ExpectNoBoxes(boxes);
}

INSTANTIATE_TEST_SUITE_P(Pages, InGerman, testing::Values(0, 5, 6, 8),
                         [](const testing::TestParamInfo<int>& info) {
                             return "Page" + std::to_string(info.param);
                         });

// NEXT on the settings page, the unit silent: the box a user gets, in each
// language, and the page stays.
TEST(Languages, AnUnacknowledgedCommandIsToldInTheUsersLanguage) {
    UnitsOnSegment silent(kUnits, {"--no-ack"});
    ASSERT_TRUE(silent.Start()) << silent.error();
    struct Case {
        std::optional<Language> language;
        Box box;
    };
    const Case cases[] = {
        {German(), {"Gerät kann nicht konfiguriert werden!", "Fehler"}},
        {std::nullopt, {"Cannot configure device!", "Error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.caption);
        ASSERT_TRUE(UseLanguage(c.language));
        BoxRecorder boxes;
        WizardOnSettingsPage page(kUnits);
        ASSERT_TRUE(Click(page.wizard, IDC_NEXT));
        EXPECT_EQ(boxes.boxes, std::vector<Box>{c.box});
        EXPECT_PAGE(page.wizard, 6);
        page.wizard.DestroyWindow();
    }
    UseLanguage(std::nullopt);
}

}  // namespace
