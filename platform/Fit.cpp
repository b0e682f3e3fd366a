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

std::vector<Unfitting> TextsThatDoNotFit(const Dialog& dialog) {
    std::vector<Unfitting> out;
    QWidget* window = dialog.widget();
    if (!window) return out;
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden() || control->isWindow()) continue;
        const int id = control->objectName().mid(2).toInt();
        if (const auto* label = dynamic_cast<const StaticControl*>(control)) {
            if (!label->TextFits())
                out.push_back({id, label->PlainText(), NeededWidth(label), label->width()});
        } else if (const auto* button = dynamic_cast<const QPushButton*>(control)) {
            if (NeededWidth(button) > button->width())
                out.push_back({id, button->text(), NeededWidth(button), button->width()});
        } else if (const auto* combo = dynamic_cast<const ComboBox*>(control)) {
            // The list keeps the same room beside every entry for its frame
            // and arrow: an entry is cut when chosen where it and that room
            // are wider than the list.
            int widest = 0;
            for (int i = 0; i < combo->count(); ++i)
                widest =
                    std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
            const int beside = ComboNeed(*combo) - widest;
            for (int i = 0; i < combo->count(); ++i) {
                const int need =
                    combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + beside;
                if (need > combo->width())
                    out.push_back({id, combo->itemText(i), need, combo->width()});
            }
        } else if (const auto* list = dynamic_cast<const ListView*>(control)) {
            for (int c = 0; c < list->columnCount(); ++c)
                if (list->HeadingWidth(c) > list->columnWidth(c))
                    out.push_back({id, list->horizontalHeaderItem(c)->text(), list->HeadingWidth(c),
                                   list->columnWidth(c)});
        }
    }
    return out;
}

}  // namespace platform
