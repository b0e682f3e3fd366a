#include "platform/Accessible.h"

#include "platform/ComboBox.h"
#include "platform/DialogWindow.h"
#include "platform/IpAddressCtrl.h"
#include "platform/StaticControl.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace platform {

namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// The labels that name field, as "the first is the label of the second".
void AddLabels(const QWidget* field, QAccessible::Relation match, Relations& out) {
    if (!(match & QAccessible::Label)) return;
    for (StaticControl* label : StaticControl::LabelsOf(field))
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label))
            out.append({iface, QAccessible::Label});
}

// A label: static text named by its text, labelling its fields.
class LabelInterface : public QAccessibleWidget {
public:
    explicit LabelInterface(StaticControl* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const StaticControl*>(widget())->PlainText();
        return QAccessibleWidget::text(t);
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            for (QWidget* field : static_cast<const StaticControl*>(widget())->Labelled())
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field))
                    found.append({iface, QAccessible::Labelled});
        return found;
    }
};

// A drop-down list as Qt presents one (its popup list as its child, the
// current entry as its value, and, on Linux, as its name), with the labels
// that name it.
class ComboInterface : public QAccessibleWidget {
public:
    explicit ComboInterface(ComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    ComboBox* Combo() const { return static_cast<ComboBox*>(widget()); }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Combo()->view() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Value:
                return Combo()->currentText();
#ifdef Q_OS_UNIX
            case QAccessible::Name:
                // What Linux screen readers expect of a combo box: the
                // label comes through the relation.
                return Combo()->currentText();
#endif
            default:
                return QAccessibleWidget::text(t);
        }
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations found = QAccessibleWidget::relations(match);
        AddLabels(widget(), match, found);
        return found;
    }

    QStringList actionNames() const override {
        return {QAccessibleActionInterface::showMenuAction(),
                QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString& action) override {
        if (action != QAccessibleActionInterface::showMenuAction() &&
            action != QAccessibleActionInterface::pressAction())
            return;
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The address control: a group of four number fields, named by its label.
class AddressInterface : public QAccessibleWidget {
public:
    explicit AddressInterface(IpAddressCtrl* address)
        : QAccessibleWidget(address, QAccessible::Grouping) {}

    Relations relations(QAccessible::Relation match) const override {
        Relations found = QAccessibleWidget::relations(match);
        AddLabels(widget(), match, found);
        return found;
    }
};

// A window of ours: the application's own window is a frame, the others
// dialogs, so a screen reader announces them with their name and
// description when they open.
class WindowInterface : public QAccessibleWidget {
public:
    explicit WindowInterface(DialogWindow* window)
        : QAccessibleWidget(window,
                            window->IsAppWindow() ? QAccessible::Window : QAccessible::Dialog) {}
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<DialogWindow*>(object)) return new WindowInterface(window);
    if (auto* label = dynamic_cast<StaticControl*>(object)) return new LabelInterface(label);
    if (auto* combo = dynamic_cast<ComboBox*>(object)) return new ComboInterface(combo);
    if (auto* address = dynamic_cast<IpAddressCtrl*>(object)) return new AddressInterface(address);
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace platform
