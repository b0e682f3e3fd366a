#include "ui/TransparentStatic.h"

#include "platform/DialogTemplate.h"
#include "platform/DrawText.h"
#include "platform/Texts.h"

#include <QPainter>

using namespace platform;

unsigned TextFormatForStyle(uint32_t style) {
    unsigned format = style & 0x3;  // left, centre, right: the same values
    if (style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // The ellipsis field is tested a bit at a time, so end and path ellipsis
    // each bring word ellipsis along, and word ellipsis (both bits) all three.
    if (style & SS_ELLIPSISMASK) format |= DT_WORD_ELLIPSIS;
    if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    if (style & SS_PATHELLIPSIS) format |= DT_PATH_ELLIPSIS;
    if (!(style & 0xC20C)) format |= DT_WORDBREAK;
    return format;
}

void CTransparentStatic::OnPaint(QPainter& painter) {
    // Nothing is filled: the window's picture shows around the letters. The
    // enabled state is not consulted, so a disabled label is white as well.
    painter.setFont(GetFont());
    painter.setPen(QColor(255, 255, 255));
    painter.setBackgroundMode(Qt::TransparentMode);
    DrawText(painter, platform::FromUtf8(GetWindowText()), GetClientRect(),
             TextFormatForStyle(GetStyle()));
}
