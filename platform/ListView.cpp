/*
 * Sets up a QTableWidget as a read-only, single-selection report list and maps the list operations
 * onto its cells. Each row's column-0 item holds the row's text and its item data under
 * Qt::UserRole. Columns must exist before rows: InsertItem gives every existing column an item, so
 * SetItemText and GetItemText find a cell anywhere in that row. Selection changes and double
 * clicks reach the callbacks the owning dialog sets.
 */
#include "platform/ListView.h"

#include "platform/DialogTemplate.h"
#include "platform/Latin1.h"
#include "platform/Texts.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

namespace platform {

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
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    // Rows are sized from the font rather than the style's default, so a row shows one line of
    // text with a little room.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // The selection stays as visible when the list loses the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        if (onItemChanged) onItemChanged();
    });
}

void ListView::SetExtendedStyle(uint32_t exStyle) {
    m_exStyle = exStyle;
    // Both settings are replaced on each call: a style without LVS_EX_FULLROWSELECT turns the
    // constructor's row selection into per-cell selection.
    setShowGrid(exStyle & LVS_EX_GRIDLINES);
    setSelectionBehavior((exStyle & LVS_EX_FULLROWSELECT) ? QAbstractItemView::SelectRows
                                                          : QAbstractItemView::SelectItems);
}

int ListView::InsertColumn(int column, const std::string& heading, int width) {
    // An out-of-range position is clamped, so -1 inserts first and anything past the end appends;
    // the caller gets the position actually used.
    column = std::clamp(column, 0, columnCount());
    insertColumn(column);
    auto* item = new QTableWidgetItem(FromUtf8(heading));
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, item);
    // HeadingWidth reads the header item, so it has to be set first; a width of 50 under a heading
    // that needs 80 becomes 80.
    setColumnWidth(column, std::max(width, HeadingWidth(column)));
    return column;
}

int ListView::HeadingWidth(int column) const {
    const QTableWidgetItem* item = horizontalHeaderItem(column);
    if (!item) return 0;
    // The header keeps a margin each side of its text.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    // For example, a heading 60 pixels wide with a 4-pixel margin needs 68.
    return horizontalHeader()->fontMetrics().horizontalAdvance(item->text()) + 2 * margin;
}

int ListView::InsertItem(int row, const std::string& text) {
    // Without a column there is no cell to hold the row's text or data, so nothing is inserted.
    if (columnCount() == 0) return -1;
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) {
        // Flags leave out editing, and the blank items in the other columns are what SetItemText
        // later fills.
        auto* item = new QTableWidgetItem(column == 0 ? FromLatin1(text) : QString());
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, item);
    }
    return row;
}

bool ListView::SetItemText(int row, int column, const std::string& text) {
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
    // The pointer is kept as an integer and never freed; DeleteAllItems drops it without touching
    // what it points to.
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

int ListView::GetNextSelected(int after) const {
    // Any after below -1 also starts at row 0. With rows 2 and 5 selected, -1 gives 2, 2 gives 5,
    // and 5 gives -1.
    for (int row = std::max(after + 1, 0); row < rowCount(); ++row)
        if (selectionModel()->isRowSelected(row, QModelIndex())) return row;
    return -1;
}

// The rows go, the columns and their headings stay.
void ListView::DeleteAllItems() { setRowCount(0); }

void ListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class handles the click before the callback runs.
    QTableWidget::mouseDoubleClickEvent(event);
    if (onDoubleClick) onDoubleClick();
}

}  // namespace platform
