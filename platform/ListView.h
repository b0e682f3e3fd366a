#pragma once
// The list control a template creates, with the operations the system's
// windows use on it. It is the Qt widget itself; Dialog hands it out by
// control id (Dialog::GetListView).

#include <QTableWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Report-view list: rows of cells with grid lines, whole rows selected, one
// at a time, headers that do not sort. Each row carries a pointer it does
// not own (item data).
class ListView : public QTableWidget {
public:
    explicit ListView(QWidget* parent);

    void SetExtendedStyle(uint32_t exStyle);  // LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT ...
    uint32_t GetExtendedStyle() const { return m_exStyle; }
    // The heading is for people (UTF-8, Texts.h); the cells hold data, one
    // byte a character.
    // A column is at least as wide as its heading needs: a translation is
    // never cut.
    int InsertColumn(int column, const std::string& heading, int width);
    // The width column's heading needs to show whole.
    int HeadingWidth(int column) const;
    int InsertItem(int row, const std::string& text);  // returns the row, or -1
    bool SetItemText(int row, int column, const std::string& text);
    std::string GetItemText(int row, int column) const;
    bool SetItemData(int row, void* data);
    void* GetItemData(int row) const;  // nullptr for a row that does not exist
    bool SetItemSelected(int row, bool selected);
    int GetNextSelected(int after) const;  // first selected row after `after`, or -1
    void DeleteAllItems();
    int ItemCount() const { return rowCount(); }

    // Called after a double click anywhere in the list, and after any change
    // of the selection. Set by the dialog that owns the control.
    std::function<void()> onDoubleClick;
    std::function<void()> onItemChanged;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    uint32_t m_exStyle = 0;
};

}  // namespace platform
