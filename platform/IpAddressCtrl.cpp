/*
 * Edits an IPv4 address as four frameless fields of up to three digits. The control paints the
 * frame and the dots between the fields and lays the fields out itself. A key filter on each field
 * and a textEdited hook move focus between the fields as the user types. The packed address puts
 * its most significant byte in the first field.
 */
#include "platform/IpAddressCtrl.h"

#include "platform/Texts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace platform {

namespace {

// Moves on to the next field on "." and after the third digit, like the
// platform's address control.
class IpFieldKeys : public QObject {
public:
    // The filter is owned by the control and knows the index of its field, 0 to 3.
    IpFieldKeys(IpAddressCtrl* owner, int index) : QObject(owner), m_owner(owner), m_index(index) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QLineEdit* field = m_owner->Field(m_index);
        // In fields 0 to 2, "." or space jumps ahead only once the field holds something; the key
        // is swallowed either way, so it never reaches the field.
        if ((key->key() == Qt::Key_Period || key->key() == Qt::Key_Space) && m_index < 3) {
            if (!field->text().isEmpty()) {
                m_owner->Field(m_index + 1)->setFocus(Qt::TabFocusReason);
                m_owner->Field(m_index + 1)->selectAll();
            }
            return true;
        }
        // Backspace at the start of a field with no selection moves to the end of the previous
        // field instead of doing nothing.
        if (key->key() == Qt::Key_Backspace && m_index > 0 && field->cursorPosition() == 0 &&
            !field->hasSelectedText()) {
            QLineEdit* previous = m_owner->Field(m_index - 1);
            previous->setFocus(Qt::BacktabFocusReason);
            previous->end(false);
            return true;
        }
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
    // Accepts 0 to 255 without leading zeros, or nothing, so "256" or "01" cannot be typed.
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
                // The jump comes only when the third digit is typed at the end, so editing inside
                // a full field stays put.
                if (text.size() == 3 && m_fields[i]->cursorPosition() == 3) {
                    m_fields[i + 1]->setFocus(Qt::TabFocusReason);
                    m_fields[i + 1]->selectAll();
                }
            });
    }
    // Focusing the control focuses its first field.
    setFocusProxy(m_fields[0]);
}

void IpAddressCtrl::SetAddress(uint32_t packed) {
    // 0x0A000001 fills the fields with "10", "0", "0" and "1".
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
    GetAddress(b[0], b[1], b[2], b[3]);
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." +
           std::to_string(b[3]);
}

void IpAddressCtrl::SetAccessibleNames(const QString& name) {
    setAccessibleName(name);
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setAccessibleName(
            //: %1 names the address (its label), %2 is the field's number.
            Translate("platform::IpAddressCtrl", "%1, part %2 of 4").arg(name).arg(i + 1));
}

void IpAddressCtrl::resizeEvent(QResizeEvent*) {
    // Four equal fields with room for a dot between each pair.
    const int inner = width() - 4;
    const int dot = fontMetrics().horizontalAdvance(QLatin1Char('.')) + 2;
    const int fieldWidth = std::max(1, (inner - 3 * dot) / 4);
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setGeometry(2 + i * (fieldWidth + dot), 2, fieldWidth,
                                 std::max(1, height() - 4));
}

void IpAddressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                             QPalette::Base));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Text));
    for (int i = 0; i < 3; ++i) {
        const QRect field = m_fields[i]->geometry();
        // The gap runs from one field's right edge to the next field's left edge.
        const QRect gap(field.right() + 1, field.top(), m_fields[i + 1]->x() - field.right() - 1,
                        field.height());
        painter.drawText(gap, Qt::AlignCenter, QStringLiteral("."));
    }
}

}  // namespace platform
