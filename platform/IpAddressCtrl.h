#pragma once
// The address control a template creates. It is the Qt widget itself; Dialog
// hands it out by control id (Dialog::GetIpAddressCtrl).

#include <QLineEdit>
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

namespace platform {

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

}  // namespace platform
