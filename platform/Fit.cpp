#include "platform/Fit.h"

#include "platform/ComboBox.h"
#include "platform/Dialog.h"
#include "platform/FlatButton.h"
#include "platform/ListView.h"
#include "platform/StaticControl.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace platform {

namespace {

// A flat button draws its caption bold, centred, with a one-pixel outline
// inside its edge; a pixel more each side keeps the letters off it.
constexpr int FLAT_BUTTON_PADDING = 4;

int ComboNeed(const ComboBox& combo) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, combo.fontMetrics().horizontalAdvance(combo.itemText(i)));
    // What the list keeps for its frame and arrow, and a pixel each side.
    return widest + (combo.width() - field.width()) + 2;
}

std::string Describe(const QWidget* control, const QString& text) {
    return "control " + control->objectName().mid(2).toStdString() + " \"" + text.toStdString() +
           "\"";
}

}  // namespace

int NeededWidth(const QPushButton* button, const QString& caption) {
    if (!button) return 0;
    if (dynamic_cast<const FlatButton*>(button)) {
        QFont bold = button->font();
        bold.setBold(true);
        return QFontMetrics(bold).size(Qt::TextShowMnemonic, caption).width() +
               2 * FLAT_BUTTON_PADDING;
    }
    // The caption and the style's margins and frame round it; not the
    // smallest width some styles give every button, which is no text's.
    const QStyle* style = button->style();
    return button->fontMetrics().size(Qt::TextShowMnemonic, caption).width() +
           2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

int NeededWidth(const QWidget* control) {
    // A label a pixel wider than its words, so the last one never wraps
    // on a fraction.
    if (const auto* label = dynamic_cast<const StaticControl*>(control))
        return label->TextSize().width() + 1;
    if (const auto* button = dynamic_cast<const QPushButton*>(control))
        return NeededWidth(button, button->text());
    if (const auto* combo = dynamic_cast<const ComboBox*>(control)) return ComboNeed(*combo);
    return 0;
}

std::vector<std::string> TextsThatDoNotFit(const Dialog& dialog) {
    std::vector<std::string> out;
    QWidget* window = dialog.widget();
    if (!window) return out;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden() || control->isWindow()) continue;
        if (const auto* label = dynamic_cast<const StaticControl*>(control)) {
            if (!label->TextFits())
                out.push_back(Describe(control, label->PlainText()) + ": needs " +
                              std::to_string(label->TextSize().width()) + "x" +
                              std::to_string(label->TextSize().height()) + " px, has " +
                              std::to_string(label->width()) + "x" +
                              std::to_string(label->height()));
            continue;
        }
        if (const auto* list = dynamic_cast<const ListView*>(control)) {
            for (int c = 0; c < list->columnCount(); ++c)
                if (list->HeadingWidth(c) > list->columnWidth(c))
                    out.push_back(Describe(control, list->horizontalHeaderItem(c)->text()) +
                                  ": heading needs " + std::to_string(list->HeadingWidth(c)) +
                                  " px, has " + std::to_string(list->columnWidth(c)));
            continue;
        }
        const int need = NeededWidth(control);
        if (need > control->width()) {
            QString text;
            if (const auto* button = dynamic_cast<const QPushButton*>(control))
                text = button->text();
            else if (dynamic_cast<const ComboBox*>(control))
                text = QStringLiteral("its widest entry");
            out.push_back(Describe(control, text) + ": needs " + std::to_string(need) +
                          " px, has " + std::to_string(control->width()));
        }
    }
    return out;
}

}  // namespace platform
