/*
 * Builds a Qt window and its widgets from a DialogTemplate, converting dialog units to pixels and
 * offsetting everything by the drawn frame. DoModal and Create share one sequence: create the
 * window and controls, call OnInitDialog, centre the window unless it was moved, show it, and for
 * DoModal spin a nested QEventLoop that EndDialog exits. m_window, m_systemMenu, m_controls and
 * m_timers are set together and reset together, by DestroyWindow or when something else deletes
 * the window. Control signals and window-menu items are funnelled into OnCommand and OnSysCommand.
 * Controls are found by a linear search of the id list.
 */
#include "platform/Dialog.h"

#include "platform/Accessible.h"
#include "platform/Bitmap.h"
#include "platform/ComboBox.h"
#include "platform/DataExchange.h"
#include "platform/DialogWindow.h"
#include "platform/Edit.h"
#include "platform/FlatButton.h"
#include "platform/IpAddressCtrl.h"
#include "platform/Latin1.h"
#include "platform/ListView.h"
#include "platform/MessageBox.h"
#include "platform/StaticControl.h"
#include "platform/Texts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace platform {

Dialog::Dialog(const DialogTemplate& dialogTemplate, Dialog* parent)
    : m_template(dialogTemplate), m_parent(parent) {}

Dialog::~Dialog() {
    // Virtual dispatch is over here; only the base's part of destroying runs.
    Dialog::DestroyWindow();
}

void Dialog::CreateWindowAndControls() {
    // An application window is a top-level Qt::Window; anything else is a Qt::Dialog.
    Qt::WindowFlags flags = m_template.appWindow ? Qt::Window : Qt::Dialog;
    if (m_template.frameless)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                 (m_template.systemMenu ? Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                        : Qt::WindowFlags());
    InstallAccessibility();
    // The owner's widget becomes the Qt parent, so the window stays above it and is deleted with
    // it.
    QWidget* owner = m_parent ? m_parent->widget() : nullptr;
    m_window = new DialogWindow(*this, owner, flags);
    m_window->setObjectName(QStringLiteral("dialog%1").arg(m_template.id));
    QObject::connect(m_window, &QObject::destroyed, [this] {
        // Only when something else (an owner window) deleted it first.
        m_window = nullptr;
        m_systemMenu = nullptr;
        m_controls.clear();
        m_timers.clear();
    });
    m_window->setWindowModality(Qt::ApplicationModal);
    m_window->setWindowTitle(Translate(m_template.context, m_template.caption));
    QFont font(FromLatin1(m_template.hostFont));
    font.setPixelSize(m_template.hostPixelSize);
    m_window->setFont(font);
    // Every window keeps the size its template or its owner gives it: the
    // pictures and the controls are laid out for that size, so the window
    // manager is told minimum = maximum (no resize handles, no maximising).
    m_window->setFixedSize(
        DialogUnitsToPixelsX(m_template.cx, m_template.baseUnitX) + 2 * FrameWidth(),
        DialogUnitsToPixelsY(m_template.cy, m_template.baseUnitY) + 2 * FrameWidth());
    // This position is the baseline that DoModal and Create record. If OnInitDialog moves the
    // window, CentreIfNotMoved leaves it where it was put.
    m_window->move(0, 0);

    m_systemMenu = new QMenu(m_window);
    AppendSystemMenuItem(SC_MINIMIZE, TranslateUtf8("platform::Dialog", "Mi&nimize"));
    AppendSystemMenuItem(SC_CLOSE, TranslateUtf8("platform::Dialog", "&Close"));

    // m_controls keeps template order, so with duplicate ids GetDlgItem finds the first one.
    for (const ControlTemplate& control : m_template.controls) CreateControl(control);
}

void Dialog::CreateControl(const ControlTemplate& control) {
    const int id = control.id;
    // The template's English text, and what the user reads.
    const char* source = control.text ? control.text : "";
    const QString text = Translate(m_template.context, source);
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::PushButton: {
            QPushButton* button = (control.style & BS_FLAT) ? new FlatButton(text, m_window)
                                                            : new QPushButton(text, m_window);
            // Only plain buttons take the default flag; a flat button never becomes the default.
            if (!(control.style & BS_FLAT)) button->setDefault(control.style & BS_DEFPUSHBUTTON);
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, id] { OnCommand(id, BN_CLICKED); });
            widget = button;
            break;
        }
        case ControlKind::Label:
            widget = new StaticControl(text, FromLatin1(source), control.style, m_window);
            break;
        case ControlKind::Edit: {
            auto* edit = new Edit(control.style, m_window);
            widget = edit;
            break;
        }
        case ControlKind::ComboDropList: {
            auto* combo = new ComboBox(m_window);
            for (const std::string& item : control.items)
                combo->AddString(control.itemsContext
                                     ? TranslateUtf8(control.itemsContext, item.c_str())
                                     : item);
            // A drop-down list starts with no selection; DDX_CBIndex or SetDlgItemText chooses one
            // later.
            combo->SetCurSel(-1);
            widget = combo;
            break;
        }
        case ControlKind::ListView: {
            auto* list = new ListView(m_window);
            list->onDoubleClick = [this, id] { OnCommand(id, NM_DBLCLK); };
            list->onItemChanged = [this, id] { OnCommand(id, LVN_ITEMCHANGED); };
            widget = list;
            break;
        }
        case ControlKind::IpAddress:
            widget = new IpAddressCtrl(m_window);
            break;
        case ControlKind::Icon: {
            auto* label = new QLabel(m_window);
            const QIcon icon = IconFromIco(control.image, control.imageSize);
            if (!icon.isNull()) label->setPixmap(icon.pixmap(ICON_SIZE, ICON_SIZE));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
    }

    widget->setObjectName(QStringLiteral("id%1").arg(id));
    const PixelRect r = ToPixels(control, m_template);
    int width = r.width;
    int height = r.height;
    // A drop-down list's template height includes the opened list; the
    // window itself is one closed line high.
    if (control.kind == ControlKind::ComboDropList)
        height = std::min(height, widget->sizeHint().height());
    // An icon control takes the size of its icon, whatever its rectangle
    // says (20 x 20 dialog units are narrower than a 32-pixel icon here).
    if (control.kind == ControlKind::Icon) width = height = ICON_SIZE;
    // Template rectangles are in client coordinates. With frameless and modalFrame (FrameWidth 2)
    // and baseUnitX 6, x = 10 dialog units gives MulDiv(10, 6, 4) = 15, and the widget lands at
    // pixel 17.
    widget->setGeometry(r.x + FrameWidth(), r.y + FrameWidth(), width, height);
    if (auto* label = dynamic_cast<StaticControl*>(widget)) label->SetSourceWidth(width);
    if (control.style & WS_DISABLED) widget->setEnabled(false);
    widget->setHidden(!control.visible);
    m_controls.emplace_back(id, widget);
}

int Dialog::DoModal() {
    // A second run while the window exists does nothing, so nested calls cannot build two windows.
    if (m_window) return -1;
    m_ended = false;
    m_result = IDCANCEL;
    CreateWindowAndControls();
    const QPoint createdAt = m_window->pos();
    OnInitDialog();
    // OnInitDialog may already have called EndDialog or destroyed the window. In that case nothing
    // is shown and m_result is returned as it stands.
    if (m_window && !m_ended) {
        CentreIfNotMoved(createdAt);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        QEventLoop loop;
        m_loop = &loop;
        // An EndDialog that ran before the loop existed had no loop to exit, so the loop is
        // skipped rather than started with nothing to end it.
        if (!m_ended) loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    // Called as a virtual here, unlike in the destructor, so overrides get to clean up their own
    // state.
    DestroyWindow();
    return m_result;
}

bool Dialog::Create(bool show) {
    if (m_window) return false;
    m_ended = false;
    m_result = IDCANCEL;
    CreateWindowAndControls();
    const QPoint createdAt = m_window->pos();
    OnInitDialog();
    // false when OnInitDialog destroyed the window; m_result then holds whatever EndDialog
    // recorded.
    if (!m_window) return false;
    CentreIfNotMoved(createdAt);
    if (show) {
        m_window->show();
        m_window->activateWindow();
    }
    return true;
}

void Dialog::CentreIfNotMoved(const QPoint& createdAt) {
    if (!m_window || m_window->pos() != createdAt) return;
    QRect area;
    // The parent's frame is used when it is visible, otherwise the primary screen's free area.
    // With area (0, 0, 1920 x 1040) and a 400 x 300 window, the window moves to (760, 370).
    if (m_parent && m_parent->widget() && m_parent->widget()->isVisible())
        area = m_parent->widget()->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty()) return;
    const QSize size = m_window->frameGeometry().size();
    m_window->move(area.x() + (area.width() - size.width()) / 2,
                   area.y() + (area.height() - size.height()) / 2);
}

void Dialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    // Hiding first makes the window vanish at once, even though it is only deleted after the loop
    // returns.
    if (m_window) m_window->hide();
    if (m_loop) m_loop->exit(result);
}

bool Dialog::DestroyWindow() {
    if (!m_window) return false;
    // The timers are stopped before the window that parents them is deleted, so no tick reaches
    // OnTimer afterwards.
    for (auto& [id, timer] : m_timers) timer->stop();
    m_timers.clear();
    DialogWindow* window = m_window;
    m_window = nullptr;
    m_systemMenu = nullptr;
    m_controls.clear();
    // Disconnecting stops the destroyed handler from running for this deletion, since the members
    // were already reset above.
    window->disconnect();
    delete window;
    return true;
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::OnOK() {
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnPaint(QPainter&) {}

void Dialog::OnTimer(int) {}

void Dialog::OnSysCommand(unsigned id, long) {
    // The low four bits are masked off, so 0xF062 is handled as SC_CLOSE.
    switch (id & 0xFFF0) {
        case SC_CLOSE:
            // Going through OnCommand lets a mapped IDCANCEL handler or an OnCancel override
            // handle a window close as well.
            OnCommand(IDCANCEL, BN_CLICKED);
            break;
        case SC_MINIMIZE:
            if (m_window) m_window->showMinimized();
            break;
        default:
            break;
    }
}

bool Dialog::OnCommand(int id, int notifyCode) {
    const auto found = m_commands.find({id, notifyCode});
    if (found != m_commands.end()) {
        // A copy: the handler may remap its own entry.
        const std::function<void()> handler = found->second;
        handler();
        return true;
    }
    // Only clicks reach the IDOK/IDCANCEL defaults; other notifications are unhandled unless they
    // are mapped.
    if (notifyCode != BN_CLICKED) return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void Dialog::MapCommand(int id, int notifyCode, std::function<void()> handler) {
    // Mapping an empty handler removes the entry, so the defaults apply again.
    if (handler)
        m_commands[{id, notifyCode}] = std::move(handler);
    else
        m_commands.erase({id, notifyCode});
}

bool Dialog::UpdateData(bool saveAndValidate) {
    // Each pass uses a fresh DataExchange, so a failure never carries over into the next call.
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

int Dialog::SetTimer(int timerId, int periodMs) {
    if (!m_window) return 0;
    // The first use of an id creates its entry. Calling again with the same id restarts the
    // existing timer with the new period.
    QTimer*& timer = m_timers[timerId];
    if (!timer) {
        timer = new QTimer(m_window);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, m_window, [this, timerId] {
            // A tick still queued when the timer was stopped is dropped.
            const auto it = m_timers.find(timerId);
            if (it != m_timers.end() && it->second->isActive()) OnTimer(timerId);
        });
    }
    // A period of zero or less is clamped to 1 ms.
    timer->start(std::max(periodMs, 1));
    return timerId;
}

bool Dialog::KillTimer(int timerId) {
    const auto it = m_timers.find(timerId);
    if (it == m_timers.end()) return false;
    it->second->stop();
    // Deletion is deferred to the event loop, so OnTimer can kill its own timer while its timeout
    // slot is still running.
    it->second->deleteLater();
    m_timers.erase(it);
    return true;
}

void Dialog::Invalidate(bool) {
    if (m_window) m_window->update();
}

QWidget* Dialog::GetDlgItem(int id) const {
    for (const auto& [controlId, widget] : m_controls)
        if (controlId == id) return widget;
    return nullptr;
}

ListView* Dialog::GetListView(int id) const { return dynamic_cast<ListView*>(GetDlgItem(id)); }
IpAddressCtrl* Dialog::GetIpAddressCtrl(int id) const {
    return dynamic_cast<IpAddressCtrl*>(GetDlgItem(id));
}
ComboBox* Dialog::GetComboBox(int id) const { return dynamic_cast<ComboBox*>(GetDlgItem(id)); }
Edit* Dialog::GetEdit(int id) const { return dynamic_cast<Edit*>(GetDlgItem(id)); }
StaticControl* Dialog::GetStatic(int id) const {
    return dynamic_cast<StaticControl*>(GetDlgItem(id));
}
QPushButton* Dialog::GetButton(int id) const { return dynamic_cast<QPushButton*>(GetDlgItem(id)); }

void Dialog::ShowControl(int id, bool show) {
    if (QWidget* widget = GetDlgItem(id)) widget->setVisible(show);
}

bool Dialog::IsControlVisible(int id) const {
    const QWidget* widget = GetDlgItem(id);
    return widget && !widget->isHidden();
}

void Dialog::EnableControl(int id, bool enable) {
    if (QWidget* widget = GetDlgItem(id)) widget->setEnabled(enable);
}

void Dialog::SetDlgItemText(int id, const std::string& text) {
    QWidget* widget = GetDlgItem(id);
    // Labels and buttons take UTF-8, while edits take one byte per character. A combo selects the
    // entry whose text matches, or none (findText gives -1) when nothing does.
    if (auto* label = dynamic_cast<StaticControl*>(widget))
        label->SetText(FromUtf8(text));
    else if (auto* button = dynamic_cast<QAbstractButton*>(widget))
        button->setText(FromUtf8(text));
    else if (auto* edit = dynamic_cast<QLineEdit*>(widget))
        edit->setText(FromLatin1(text));
    else if (auto* combo = dynamic_cast<ComboBox*>(widget))
        combo->SetCurSel(combo->findText(FromUtf8(text)));
}

std::string Dialog::GetDlgItemText(int id) const {
    QWidget* widget = GetDlgItem(id);
    if (auto* label = dynamic_cast<StaticControl*>(widget)) return ToUtf8(label->Text());
    if (auto* button = dynamic_cast<QAbstractButton*>(widget)) return ToUtf8(button->text());
    if (auto* edit = dynamic_cast<QLineEdit*>(widget)) return ToLatin1(edit->text());
    if (auto* combo = dynamic_cast<ComboBox*>(widget)) return ToUtf8(combo->currentText());
    if (auto* address = dynamic_cast<IpAddressCtrl*>(widget)) return address->Text();
    // Unknown ids and other widget kinds give an empty string, which DDX_Text for a number then
    // rejects.
    return {};
}

QRect Dialog::GetControlRect(int id) const {
    const QWidget* widget = GetDlgItem(id);
    // The frame offset is removed, so the rectangle is in the same client coordinates MoveControl
    // takes.
    return widget ? widget->geometry().translated(-FrameWidth(), -FrameWidth()) : QRect();
}

void Dialog::MoveControl(int id, const QRect& rect) {
    if (QWidget* widget = GetDlgItem(id))
        widget->setGeometry(rect.translated(FrameWidth(), FrameWidth()));
}

void Dialog::SetFocusTo(int id) {
    if (QWidget* widget = GetDlgItem(id)) widget->setFocus(Qt::OtherFocusReason);
}

int Dialog::FocusedId() const {
    if (!m_window) return 0;
    // The search walks up from the focused widget, so focus inside a composite control, such as an
    // inner field, still yields that control's id.
    for (QWidget* focus = m_window->focusWidget(); focus && focus != m_window;
         focus = focus->parentWidget())
        for (const auto& [id, widget] : m_controls)
            if (widget == focus) return id;
    return 0;
}

void Dialog::SetWindowText(const std::string& text) {
    if (m_window) m_window->setWindowTitle(FromUtf8(text));
}

std::string Dialog::GetWindowText() const {
    return m_window ? ToUtf8(m_window->windowTitle()) : std::string();
}

QRect Dialog::GetWindowRect() const { return m_window ? m_window->frameGeometry() : QRect(); }

int Dialog::FrameWidth() const {
    // Only a frameless window with a modal frame draws its own frame; title-bar windows leave the
    // frame to the window manager.
    return m_template.frameless && m_template.modalFrame ? MODAL_FRAME_PX : 0;
}

QRect Dialog::GetClientRect() const {
    if (!m_window) return QRect();
    const int f = FrameWidth();
    return QRect(0, 0, std::max(0, m_window->width() - 2 * f),
                 std::max(0, m_window->height() - 2 * f));
}

void Dialog::MoveWindow(const QRect& rect) {
    if (!m_window) return;
    // The rectangle is the outer one; take the frame (if any) off for Qt.
    const QRect frame = m_window->frameGeometry();
    const QRect client = m_window->geometry();
    // These are the window manager's decoration widths. For a rectangle 800 x 600 with margins of
    // 1 on the left, right and bottom and 30 on top, the client becomes 798 x 569.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    m_window->move(rect.topLeft());
    m_window->setFixedSize(std::max(0, rect.width() - margins.left() - margins.right()),
                           std::max(0, rect.height() - margins.top() - margins.bottom()));
}

void Dialog::MoveWindow(int x, int y, int width, int height) {
    MoveWindow(QRect(x, y, width, height));
}

QPoint Dialog::ScreenToClient(const QPoint& screenPoint) const {
    // Without a window the point is returned unchanged.
    return m_window ? m_window->mapFromGlobal(screenPoint) - QPoint(FrameWidth(), FrameWidth())
                    : screenPoint;
}

void Dialog::SetIcon(const QIcon& icon, bool big) {
    (big ? m_bigIcon : m_smallIcon) = icon;
    // Qt keeps one icon set per window; the big one wins where both are set.
    if (m_window) m_window->setWindowIcon(m_bigIcon.isNull() ? m_smallIcon : m_bigIcon);
}

QIcon Dialog::GetIcon(bool big) const { return big ? m_bigIcon : m_smallIcon; }

bool Dialog::IsWindowVisible() const { return m_window && m_window->isVisible(); }

void Dialog::AppendSystemMenuSeparator() {
    if (m_systemMenu) m_systemMenu->addSeparator();
}

void Dialog::AppendSystemMenuItem(unsigned id, const std::string& text) {
    if (!m_systemMenu) return;
    QAction* action = m_systemMenu->addAction(FromUtf8(text));
    // Using m_window as context ties the connection to the window, so no menu command arrives
    // after it is destroyed.
    QObject::connect(action, &QAction::triggered, m_window, [this, id] { OnSysCommand(id, 0); });
}

void Dialog::OpenSystemMenu(const QPoint& screenPos) {
    if (m_systemMenu) m_systemMenu->popup(screenPos);
}

void Dialog::SetControlLabels(int id, const std::vector<int>& labelIds) {
    QWidget* field = GetDlgItem(id);
    if (!field) return;
    QStringList texts;
    // Ids that are not labels are skipped, so the name joins only the labels that exist.
    for (int labelId : labelIds)
        if (StaticControl* label = GetStatic(labelId)) {
            label->AddLabelled(field);
            texts << label->PlainText();
        }
    const QString name = texts.join(QStringLiteral(", "));
    // An address field passes the name on to its parts instead of taking it as a single widget
    // name.
    if (auto* address = dynamic_cast<IpAddressCtrl*>(field))
        address->SetAccessibleNames(name);
    else
        field->setAccessibleName(name);
}

void Dialog::SetAccessibleName(int id, const std::string& name) {
    if (QWidget* widget = GetDlgItem(id)) widget->setAccessibleName(FromUtf8(name));
}

void Dialog::SetWindowAccessibleName(const std::string& name) {
    if (m_window) m_window->setAccessibleName(FromUtf8(name));
}

void Dialog::SetWindowDescription(const std::string& text) {
    if (m_window) m_window->setAccessibleDescription(FromUtf8(text));
}

int Dialog::MessageBox(const std::string& text, const std::string& caption) {
    return platform::MessageBox(this, text, caption);
}

QWidget* Dialog::widget() const { return m_window; }

}  // namespace platform
