/*
 * Builds the typed controls out of Qt widgets. ListView is a QTableWidget that keeps one item for
 * every cell and a pointer in column 0. IpAddressCtrl lays out four QLineEdits and draws the dots
 * between them. IpFieldKeys filters the fields' keys and a textEdited hook moves focus, so typing
 * flows from field to field. ComboBox, Edit and FlatButton set Qt options from the calls or style
 * bits they are given.
 */
#include "platform/Controls.h"

#include "platform/DialogTemplate.h"
#include "platform/Latin1.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace platform {

// ---- ListView ----

ListView::ListView(QWidget* parent) : QTableWidget(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    QHeaderView* header = horizontalHeader();
    // Headers are not clickable, so clicking them neither sorts nor selects columns.
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Row height follows the font, with 4 pixels to spare.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The selection stays as visible when the list loses the focus.
    QPalette pal = palette();
    // Inactive highlight colours are copied from the active ones.
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
    // Both callbacks are checked because calling an empty std::function throws.
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (onItemChanged) onItemChanged();
    });
}

// The raw flags are kept for GetExtendedStyle, but only these two bits are acted on; without
// FULLROWSELECT single cells are selected.
void ListView::SetExtendedStyle(uint32_t exStyle) {
    m_exStyle = exStyle;
    setShowGrid(exStyle & LVS_EX_GRIDLINES);
    setSelectionBehavior((exStyle & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                          : QAbstractItemView::SelectItems);
}

int ListView::InsertColumn(int column, const std::string& heading, int width) {
    // An out-of-range column is clamped, so -5 inserts at 0 and anything past the end appends; the
    // index actually used is returned.
    column = std::clamp(column, 0, columnCount());
    insertColumn(column);
    auto* item = new QTableWidgetItem(FromLatin1(heading));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, item);
    setColumnWidth(column, width);
    return column;
}

int ListView::InsertItem(int row, const std::string& text) {
    // The row's text goes into column 0, so there must be a column.
    if (columnCount() == 0) return -1;
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    // An item is made for every cell so that SetItemText and GetItemText find one. Cells are
    // selectable but not editable.
    for (int column = 0; column < columnCount(); ++column) {
        auto* item = new QTableWidgetItem(column == 0 ? FromLatin1(text) : QString());
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, item);
    }
    return row;
}

bool ListView::SetItemText(int row, int column, const std::string& text) {
    // item returns null outside the table, which gives false.
    QTableWidgetItem* cell = item(row, column);
    if (!cell) return false;
    cell->setText(FromLatin1(text));
    return true;
}

std::string ListView::GetItemText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? ToLatin1(cell->text()) : std::string();
}

bool ListView::SetItemData(int row, void* data) {
    QTableWidgetItem* cell = item(row, 0);
    if (!cell) return false;
    // The pointer is stored as an integer in column 0's UserRole; the list never frees it.
    cell->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    return true;
}

void* ListView::GetItemData(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? reinterpret_cast<void*>(cell->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

bool ListView::SetItemSelected(int row, bool selected) {
    if (row < 0 || row >= rowCount()) return false;
    // Selection only: the current (focus) row is left where it is.
    selectionModel()->select(model()->index(row, 0), (selected ? QItemSelectionModel::Select
                                                               : QItemSelectionModel::Deselect) |
                                                         QItemSelectionModel::Rows);
    return true;
}

// -1 starts at row 0. With rows 2 and 5 selected, -1 gives 2, 2 gives 5 and 5 gives -1.
int ListView::GetNextSelected(int after) const {
    for (int row = std::max(after + 1, 0); row < rowCount(); ++row)
        if (selectionModel()->isRowSelected(row, QModelIndex())) return row;
    return -1;
}

// Columns and headings stay; only the rows go.
void ListView::DeleteAllItems() { setRowCount(0); }

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class handles the event before the callback runs.
    QTableWidget::mouseDoubleClickEvent(event);
    if (onDoubleClick) onDoubleClick();
}

// ---- IpAddressCtrl ----

namespace {

// Moves on to the next field on "." and after the third digit, like the
// platform's address control.
class IpFieldKeys : public QObject {
public:
    // Parented to the control, so it is deleted with it; m_index is the field it watches, 0 to 3.
    IpFieldKeys(IpAddressCtrl* owner, int index) : QObject(owner), m_owner(owner), m_index(index) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* field = m_owner->Field(m_index);
        // A dot or space in the first three fields is consumed, so it is never typed. It moves to
        // the next field only when this one has text.
        if ((key->key() == Qt::Key_Period || key->key() == Qt::Key_Space) && m_index < 3) {
            if (!field->text().isEmpty()) {
                m_owner->Field(m_index + 1)->setFocus(Qt::TabFocusReason);
                m_owner->Field(m_index + 1)->selectAll();
            }
            return true;
        }
        // Backspace at the very start of a field moves to the end of the previous one and is
        // consumed, so nothing is deleted.
        if (key->key() == Qt::Key_Backspace && m_index > 0 && field->cursorPosition() == 0 &&
            !field->hasSelectedText()) {
            QLineEdit* previous = m_owner->Field(m_index - 1);
            previous->setFocus(Qt::BacktabFocusReason);
            previous->end(false);
            return true;
        }
        // Passes every other key on to the field.
        return QObject::eventFilter(watched, event);
    }

private:
    IpAddressCtrl* m_owner;
    int m_index;
};

}  // namespace

IpAddressCtrl::IpAddressCtrl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    // Accepts empty text or a number from 0 to 255 without a leading zero, so "256" does not fit.
    static const QRegularExpression byte(
        QStringLiteral("^(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])?$"));
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(this);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        field->setMaxLength(3);
        field->setValidator(new QRegularExpressionValidator(byte, field));
        field->installEventFilter(new IpFieldKeys(this, i));
        m_fields[i] = field;
        if (i < 3)
            connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
                if (text.size() == 3 && m_fields[i]->cursorPosition() == 3) {
                    m_fields[i + 1]->setFocus(Qt::TabFocusReason);
                    m_fields[i + 1]->selectAll();
                }
            });
    }
    // Giving the control focus gives it to the first field.
    setFocusProxy(m_fields[0]);
}

void IpAddressCtrl::SetAddress(uint32_t packed) {
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setText(QString::number((packed >> (24 - 8 * i)) & 0xFF));
}

int IpAddressCtrl::GetAddress(uint8_t& b0, uint8_t& b1, uint8_t& b2, uint8_t& b3) const {
    uint8_t* bytes[4] = {&b0, &b1, &b2, &b3};
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        const QString text = m_fields[i]->text();
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!text.isEmpty() && ok) {
            // The clamp keeps the cast in range; a blank or non-numeric field gives 0 and is not
            // counted, so 4 means a complete address.
            ++filled;
            *bytes[i] = static_cast<uint8_t>(std::clamp(value, 0, 255));
        } else {
            *bytes[i] = 0;
        }
    }
    return filled;
}

void IpAddressCtrl::ClearAddress() {
    for (QLineEdit* field : m_fields) field->clear();
}

std::string IpAddressCtrl::Text() const {
    uint8_t b[4];
    // The count is ignored, so blank fields come out as 0.
    GetAddress(b[0], b[1], b[2], b[3]);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

void IpAddressCtrl::resizeEvent(QResizeEvent*) {
    // Four equal fields with room for a dot between each pair.
    const int inner = width() - 4;
    const int dot = fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2;
    // Two pixels of margin on each side and three dot gaps: a width of 100 with a 6-pixel dot
    // gives fields 19 wide at x 2, 27, 52 and 77.
    const int fieldWidth = std::max(1, (inner - 3 * dot) / 4);
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setGeometry(2 + i * (fieldWidth + dot), 2, fieldWidth,
                                 std::max(1, height() - 4));
}

// Fields are frameless, so this fills the background, draws one frame around all four, and centres
// a dot in each gap left by resizeEvent.
void IpAddressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                             QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Text));
    for (int i = 0; i < 3; ++i) {
        const QRect field = m_fields[i]->geometry();
        const QRect gap(field.right() + 1, field.top(), m_fields[i + 1]->x() - field.right() - 1,
                        field.height());
        painter.drawText(gap, Qt::AlignCenter, QStringLiteral("."));
    }
}

// ---- ComboBox ----

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

int ComboBox::AddString(const std::string& text) {
    // addItem appends, so the new entry's index is count() - 1.
    addItem(FromLatin1(text));
    return count() - 1;
}

int ComboBox::SetCurSel(int index) {
    // An index outside the list clears the choice.
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        return -1;
    }
    setCurrentIndex(index);
    return index;
}

int ComboBox::GetCurSel() const { return currentIndex(); }

// ---- Edit ----

Edit::Edit(uint32_t style, QWidget* parent) : QLineEdit(parent) {
    // The two low style bits choose the alignment; any other value aligns left.
    switch (style & 0x3) {
        case ES_CENTER:
            setAlignment(Qt::AlignCenter);
            break;
        case ES_RIGHT:
            setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            break;
        default:
            setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            break;
    }
    setReadOnly(style & ES_READONLY);
}

// ---- FlatButton ----

FlatButton::FlatButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setFlat(true);
    // WA_Hover repaints the button on hover changes, so the outline follows the mouse.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);
}

void FlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // No background is painted, so whatever lies beneath shows through; the outline appears only
    // while hovered, focused or pressed.
    if (underMouse() || hasFocus() || isDown()) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(150, 150, 150));
    // Shifting the text by a pixel while pressed shows the press without a face; TextShowMnemonic
    // underlines the letter marked with &.
    const QRect area = isDown() ? rect().translated(1, 1) : rect();
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

}  // namespace platform
