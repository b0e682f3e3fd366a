#pragma once
// The top-level window of a Dialog: hands paint, keys, the window menu and
// closing to its Dialog, and drags a frameless window by its surface. Only
// Dialog creates one.

#include <QPoint>
#include <QWidget>

namespace platform {

class Dialog;

class DialogWindow : public QWidget {
public:
    DialogWindow(Dialog& owner, QWidget* parent, Qt::WindowFlags flags);
    ~DialogWindow() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Alt+Space aimed at this window or one of its controls (not at another
    // window, such as a popup running over it).
    bool IsWindowMenuKey(QObject* watched, QEvent* event) const;

    Dialog& m_owner;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

}  // namespace platform
