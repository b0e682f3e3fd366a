#pragma once
// A dialog window built from a DialogTemplate, run modally on the calling
// thread. The system's windows derive from Dialog and override its handlers;
// controls are addressed by their template ids.

#include "platform/DialogTemplate.h"

#include <QIcon>
#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;
class QMenu;
class QPainter;
class QPushButton;
class QTimer;
class QWidget;

namespace platform {

class ComboBox;
class DataExchange;
class DialogWindow;
class Edit;
class IpAddressCtrl;
class ListView;
class StaticControl;

// Notification codes carried with a command.
constexpr int BN_CLICKED = 0;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int NM_DBLCLK = -3;
constexpr int LVN_ITEMCHANGED = -101;

// Standard window-menu commands (the low four bits are the platform's).
constexpr unsigned SC_MINIMIZE = 0xF020;
constexpr unsigned SC_CLOSE = 0xF060;

class Dialog {
public:
    // The template must outlive the dialog. parent (not owned) is the owner
    // the window is centred over and modal to.
    explicit Dialog(const DialogTemplate& dialogTemplate, Dialog* parent = nullptr);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the window and its controls, loads the drop-down lists, calls
    // OnInitDialog, shows the window and runs a nested event loop until
    // EndDialog; then DestroyWindow. Returns the value given to EndDialog
    // (IDOK, IDCANCEL), or -1 when the window already exists.
    int DoModal();

    // The same window without the loop (modeless, for rendering and tests);
    // shown only when show is true. false when the window already exists.
    bool Create(bool show = true);

    // Ends the modal loop with result; the window is destroyed after the
    // loop returns. Outside a modal run it only records the result.
    void EndDialog(int result);
    bool IsEnded() const { return m_ended; }
    int Result() const { return m_result; }

    // Destroys the window and its controls and stops every timer. Safe to
    // call when there is no window. Overrides call the base last.
    virtual bool DestroyWindow();

    // Handlers.
    virtual bool OnInitDialog();  // base: UpdateData(false), returns true
    virtual void OnOK();          // base: UpdateData(true), then EndDialog(IDOK) if it passed
    virtual void OnCancel();      // base: EndDialog(IDCANCEL)
    virtual void DoDataExchange(DataExchange& dx);
    virtual void OnPaint(QPainter& painter);  // client area; base paints nothing
    virtual void OnTimer(int timerId);
    // Window-menu commands. Base: SC_CLOSE gives the cancel command,
    // SC_MINIMIZE minimises; others are ignored.
    virtual void OnSysCommand(unsigned id, long lParam);
    // Routes a command: the command table first, then IDOK to OnOK and
    // IDCANCEL to OnCancel. Returns whether anything handled it.
    virtual bool OnCommand(int id, int notifyCode);

    // The command table: handler runs when control id reports notifyCode.
    void MapCommand(int id, int notifyCode, std::function<void()> handler);

    // Data exchange: false when a field failed to read (already reported).
    bool UpdateData(bool saveAndValidate = true);

    // Timers: the first tick one period after the start, then every period,
    // until KillTimer or DestroyWindow. Returns timerId, 0 without a window.
    int SetTimer(int timerId, int periodMs);
    bool KillTimer(int timerId);

    // Repaint the whole client area (no erase); OnPaint follows.
    void Invalidate(bool erase = false);

    // Controls by id (nullptr or no effect when there is no such control).
    QWidget* GetDlgItem(int id) const;
    ListView* GetListView(int id) const;
    IpAddressCtrl* GetIpAddressCtrl(int id) const;
    ComboBox* GetComboBox(int id) const;
    Edit* GetEdit(int id) const;
    StaticControl* GetStatic(int id) const;
    QPushButton* GetButton(int id) const;
    void ShowControl(int id, bool show);
    bool IsControlVisible(int id) const;  // shown flag, whether or not the window is
    void EnableControl(int id, bool enable);
    // A label's, a button's or a drop-down list's text is for people
    // (UTF-8, Texts.h); an edit's is what the field holds for the unit, one
    // byte a character.
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    QRect GetControlRect(int id) const;  // client pixels; empty when absent
    void MoveControl(int id, const QRect& rect);
    void SetFocusTo(int id);
    int FocusedId() const;  // id of the control holding the focus, or 0

    // The window. Its title, like every other text for people here, is
    // UTF-8 (Texts.h). Rectangles are in screen pixels; frameless windows have
    // window rect == client rect moved to the window's position. A window
    // has one size, its template's or the last MoveWindow's: it cannot be
    // resized or maximised.
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    QRect GetWindowRect() const;
    QRect GetClientRect() const;
    void MoveWindow(const QRect& rect);
    void MoveWindow(int x, int y, int width, int height);
    QPoint ScreenToClient(const QPoint& screenPoint) const;
    void SetIcon(const QIcon& icon, bool big);
    QIcon GetIcon(bool big) const;
    bool IsWindowVisible() const;

    // The window menu: standard items, then what the window appends. It opens
    // on the right mouse button, and from any control on Alt+Space, Shift+F10
    // and the Menu key; a chosen item goes to OnSysCommand.
    void AppendSystemMenuSeparator();
    void AppendSystemMenuItem(unsigned id, const std::string& text);
    QMenu* SystemMenu() const { return m_systemMenu; }
    void OpenSystemMenu(const QPoint& screenPos);

    // What screen readers hear. SetControlLabels names control id by the
    // labels labelIds (their texts, joined by ", ") and gives both sides the
    // labelled-by relation; SetAccessibleName names a control without a
    // label; a window is named by its title unless given a name, and its
    // description says what its picture shows.
    void SetControlLabels(int id, const std::vector<int>& labelIds);
    void SetAccessibleName(int id, const std::string& name);
    void SetWindowAccessibleName(const std::string& name);
    void SetWindowDescription(const std::string& text);

    // A box owned by this window, OK only; text and caption for people.
    int MessageBox(const std::string& text, const std::string& caption);

    QWidget* widget() const;
    Dialog* GetParent() const { return m_parent; }
    const DialogTemplate& Template() const { return m_template; }

private:
    friend class DialogWindow;
    void CreateWindowAndControls();
    void CreateControl(const ControlTemplate& control);
    void CentreIfNotMoved(const QPoint& createdAt);
    // Where the client area starts inside the window: the drawn frame.
    int FrameWidth() const;

    const DialogTemplate& m_template;
    Dialog* m_parent;
    DialogWindow* m_window = nullptr;                  // owned; deleted by DestroyWindow
    QMenu* m_systemMenu = nullptr;                     // child of m_window
    std::vector<std::pair<int, QWidget*>> m_controls;  // template order; children of m_window
    std::map<int, QTimer*> m_timers;                   // children of m_window
    std::map<std::pair<int, int>, std::function<void()>> m_commands;
    QIcon m_bigIcon, m_smallIcon;
    bool m_ended = false;
    int m_result = IDCANCEL;
    QEventLoop* m_loop = nullptr;  // the running modal loop, if any
};

}  // namespace platform
