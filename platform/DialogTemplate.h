#pragma once
// A dialog described as data: what the resource compiler's dialog templates
// carry, in dialog units. No Qt here, so res/ can hold templates as plain
// tables and tests can inspect them without a window.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ControlKind { PushButton, Label, Edit, ComboDropList, ListView, IpAddress, Icon };

// Static (label) styles. The low four bits are the static type field.
constexpr uint32_t SS_LEFT = 0x0000;
constexpr uint32_t SS_CENTER = 0x0001;
constexpr uint32_t SS_RIGHT = 0x0002;
constexpr uint32_t SS_ICON = 0x0003;
constexpr uint32_t SS_TYPEMASK = 0x001F;
constexpr uint32_t SS_NOPREFIX = 0x0080;
constexpr uint32_t SS_CENTERIMAGE = 0x0200;
constexpr uint32_t SS_ENDELLIPSIS = 0x4000;
constexpr uint32_t SS_PATHELLIPSIS = 0x8000;
constexpr uint32_t SS_WORDELLIPSIS = 0xC000;
constexpr uint32_t SS_ELLIPSISMASK = 0xC000;

// Edit styles.
constexpr uint32_t ES_LEFT = 0x0000;
constexpr uint32_t ES_CENTER = 0x0001;
constexpr uint32_t ES_RIGHT = 0x0002;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t ES_READONLY = 0x0800;

// Button styles.
constexpr uint32_t BS_PUSHBUTTON = 0x0000;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
constexpr uint32_t BS_FLAT = 0x8000;

// List-view styles.
constexpr uint32_t LVS_REPORT = 0x0001;
constexpr uint32_t LVS_SINGLESEL = 0x0004;
constexpr uint32_t LVS_SHOWSELALWAYS = 0x0008;
constexpr uint32_t LVS_NOSORTHEADER = 0x8000;

// List-view extended styles (ListView::SetExtendedStyle).
constexpr uint32_t LVS_EX_GRIDLINES = 0x0001;
constexpr uint32_t LVS_EX_FULLROWSELECT = 0x0020;
constexpr uint32_t LVS_EX_FLATSB = 0x0100;

// Window styles shared by every control.
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_DISABLED = 0x08000000;
constexpr uint32_t WS_EX_TRANSPARENT = 0x00000020;

// Ids the platform itself gives meaning to.
constexpr int IDC_STATIC = -1;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

struct ControlTemplate {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Label;
    const char* text = "";
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    uint32_t style = 0;
    uint32_t exStyle = 0;
    bool visible = true;
    // The entries a drop-down list receives when the window is created,
    // translated in itemsContext when it is given (Texts.h).
    std::vector<std::string> items = {};
    const char* itemsContext = nullptr;
    // An Icon control's picture: the bytes of an .ico file (not owned).
    const unsigned char* image = nullptr;
    std::size_t imageSize = 0;
};

struct DialogTemplate {
    int id = 0;
    int cx = 0, cy = 0;  // client size in dialog units
    const char* caption = "";
    // The translation context of the caption and the controls' texts: they
    // are English here, and the window shows them in the user's language.
    const char* context = "";
    const char* font = "";  // the face the template names
    int pointSize = 8;
    // What the face is drawn with here, at a pixel size that fits the
    // rectangles; the base units stay those of the named face so the layout
    // does not move with the host font.
    const char* hostFont = "DejaVu Sans";
    int hostPixelSize = 11;
    int baseUnitX = 6, baseUnitY = 13;
    bool frameless = false;  // no title bar: the window is its picture
    // A frameless window with a modal frame: the platform draws the frame
    // (MODAL_FRAME_PX each side) and the client area lies inside it.
    bool modalFrame = false;
    // An application window: a top-level window with a taskbar button of
    // its own, rather than a dialog the window manager may hide from it.
    bool appWindow = false;
    bool systemMenu = false;
    std::vector<ControlTemplate> controls;

    const ControlTemplate* Find(int controlId) const;
};

constexpr int MODAL_FRAME_PX = 2;

// The size of a window's icon (and of an icon control), in pixels.
constexpr int ICON_SIZE = 32;

// Dialog units to pixels, rounded to nearest like the platform's MulDiv.
int DialogUnitsToPixelsX(int du, int baseUnitX);
int DialogUnitsToPixelsY(int du, int baseUnitY);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};
PixelRect ToPixels(const ControlTemplate& control, const DialogTemplate& dialog);

}  // namespace platform
