#pragma once
// The typed controls a template creates, with the operations the system's
// windows use on them. Each one is the Qt widget itself; Dialog hands them
// out by control id (Dialog::GetListView and friends).

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include <array>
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
    int InsertColumn(int column, const std::string& heading, int width);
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

// Four 0-255 number fields.
class IpAddressCtrl : public QWidget {
public:
    explicit IpAddressCtrl(QWidget* parent);

    // packed = first byte << 24 | second << 16 | third << 8 | fourth; the
    // first byte goes to the leftmost field.
    void SetAddress(uint32_t packed);
    // Reads the four fields (a blank one as 0); returns how many were not blank.
    int GetAddress(uint8_t& b0, uint8_t& b1, uint8_t& b2, uint8_t& b3) const;
    void ClearAddress();
    QLineEdit* Field(int index) const { return m_fields[index]; }
    std::string Text() const;  // "a.b.c.d", blanks as 0

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QLineEdit*, 4> m_fields{};
};

// Drop-down list: a choice from the list only.
class ComboBox : public QComboBox {
public:
    explicit ComboBox(QWidget* parent);

    int AddString(const std::string& text);  // returns the new entry's index
    int SetCurSel(
        int index);  // -1 or an index outside the list: nothing chosen; returns the index or -1
    int GetCurSel() const;
    int GetCount() const { return count(); }
};

class Edit : public QLineEdit {
public:
    Edit(uint32_t style, QWidget* parent);
};

// A push button drawn over the window's picture: no face of its own, white
// bold text, and a thin white outline while hovered, focused or pressed.
class FlatButton : public QPushButton {
public:
    FlatButton(const QString& text, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
