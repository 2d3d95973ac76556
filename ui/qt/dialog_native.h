// The Qt side of a ui::Dialog: its window (a DialogWidget, made with the
// dialog object), the template's controls once built, and what the dialog
// code registered. Also how tests reach the widgets, to drive them as a
// user would.
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ui/dialog.h"
#include "ui/qt/dialog_units.h"
#include "ui/qt/image_list.h"

class QTimer;
class QWidget;

namespace ui {
namespace qt {
class DialogWidget;
}

struct Dialog::Native {
    Native(Dialog& owner, const DialogTemplate& dialogTemplate, Dialog* parent);
    ~Native();

    QWidget* Control(int id) const;
    void BuildControls();
    void DestroyControls();
    // Handlers of control `id` for `event`, connected to the widget's signal
    // on the first registration.
    void Connect(int id, Event event);
    void Notify(int id, Event event, int item) const;
    void Deliver(std::uint32_t message) const;
    // The dialog's OnOK and OnCancel, for the window.
    void RunOk();
    void RunCancel();

    struct Command {
        QString text;
        std::function<void()> run;
    };
    struct Strip {
        Rect rect;
        QString text;
    };

    Dialog& owner;
    QPointer<qt::DialogWidget> widget;
    qt::DialogWidget* postTarget = nullptr; // the window, for other threads
    DialogUnits units;
    std::vector<QWidget*> controls; // template order
    bool created = false;
    std::map<std::pair<int, Event>, std::function<void(int)>> handlers;
    std::map<int, QTimer*> timers;
    std::map<std::uint32_t, std::function<void()>> messages;
    std::map<int, ImageList> treeImages;
    std::vector<Command> commands;
    std::optional<Strip> strip;
};

namespace qt {

// The dialog's window; it exists as long as the dialog object.
DialogWidget* Widget(const Dialog& dialog);
// The control with this identifier, or null (no such control, or the
// controls are not built).
QWidget* Control(const Dialog& dialog, int id);
template <class T>
T* Item(const Dialog& dialog, int id)
{
    return qobject_cast<T*>(Control(dialog, id));
}
// The template's controls, in template order.
const std::vector<QWidget*>& Controls(const Dialog& dialog);
// The dialog whose window `window` is; null for any other widget.
Dialog* DialogOf(const QWidget* window);
// The images SetTreeImages gave tree `id`; null when none.
const ImageList* TreeImages(const Dialog& dialog, int id);

} // namespace qt
} // namespace ui
