// The wizard as the program starts it, up to its first painted page: the
// language chosen, the application object, then the wizard window run
// modally, which ends as soon as page 0 has been painted once.
#include <QTimer>

#include <string>

#include "bench/startup/FirstPaint.h"
#include "platform/Application.h"
#include "res/Languages.h"
#include "ui/WizardDlg.h"

namespace {

class FirstPaintWizard : public CKVWizardDlg {
public:
    void OnPaint(QPainter& painter) override {
        CKVWizardDlg::OnPaint(painter);
        if (m_painted) return;
        m_painted = true;
        startup::ReportFirstPaint();
        QTimer::singleShot(0, [this] { EndDialog(platform::IDCANCEL); });
    }

private:
    bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
    // The socket-layer check of the real start-up is left out: it is one
    // socket() and close(), and a probe that opens no socket can run here.
    // The language is chosen as the program chooses it, from the
    // environment (make bench runs in English).
    const std::string noDisplay =
        res::TranslateBeforeStart(QLocale::system(), "CKVWizardApp", "no display");
    return platform::RunApplication(
        argc, argv,
        [] {
            res::UseLanguage(res::LanguageFor(QLocale::system()));
            FirstPaintWizard wizard;
            wizard.DoModal();
            return 0;
        },
        noDisplay.c_str());
}
