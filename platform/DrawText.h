#pragma once
// Formatted text in a rectangle, with the platform's DrawText flags, so that
// label classes can derive their format from window styles the usual way.

#include <QRect>
#include <QString>

class QPainter;

namespace platform {

constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_RIGHT = 0x0002;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_BOTTOM = 0x0008;
constexpr unsigned DT_WORDBREAK = 0x0010;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_NOPREFIX = 0x0800;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;

// Draws text into rect with the painter's font and pen. Without DT_NOPREFIX
// an ampersand marks the next character as a mnemonic ("&&" is one "&").
// Vertical centring and bottom alignment apply to single-line text only.
void DrawText(QPainter& painter, const QString& text, const QRect& rect, unsigned format);

}  // namespace platform
