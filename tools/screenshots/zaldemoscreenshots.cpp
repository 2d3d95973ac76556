// zalDemoScreenshots: the pictures of the README. Drives the demo's dialogs
// offscreen against a running module simulator, as a user would (log in,
// every configuration page, the alarm viewer with alarms and a row's detail
// view), and saves what each shows. scripts/screenshots.sh runs it.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "demo/zalalarmhostdemodlg.h"
#include "picture_session.h"
#include "resources/dialogs/alarm_info_ids.h"
#include "resources/dialogs/alarmhost_cmd_ids.h"
#include "resources/dialogs/config_main_ids.h"
#include "resources/dialogs/demo_main_ids.h"
#include "ui/message_box.h"
#include "ui/qt/dialog_native.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/list_view.h"
#include "when_modal_opens.h"

namespace {

using res::alarm_info::IDC_ALARM_LIST;
using res::alarmhost_cmd::IDC_OUTPUT_CHANNEL;
using res::config_main::IDC_PAGE_TREE;
using res::demo_main::IDC_ALARM_VIEW;
using res::demo_main::IDC_CONFIG;
using res::demo_main::IDC_LOGIN;

// The directory from the first argument; every picture is written there.
QDir g_out;
// Set by any failure. The run goes on so later pictures are still taken, and main then returns 1.
bool g_failed = false;

void Fail(const char *what) {
    std::fprintf(stderr, "zalDemoScreenshots: %s\n", what);
    g_failed = true;
}

// Lets queued work (page loads, repaints, alarm notifications) happen.
void Settle(int ms = 100) {
    // A nested event loop, so queued events run while the caller waits.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitFor(const std::function<bool()> &done, int ms) {
    // Polls every 50 ms. With ms = 20000 that is up to 400 checks, plus a last one after the time
    // is up.
    for (int waited = 0; waited < ms; waited += 50) {
        if (done()) return true;
        Settle(50);
    }
    return done();
}

// Finds a control by its zalControlId property. The first match wins, and nullptr means none has
// that id.
template <class T> T *Control(QWidget *dialog, int id) {
    for (T *control : dialog->findChildren<T *>()) {
        if (control->property("zalControlId").toInt() == id) return control;
    }
    return nullptr;
}

// The window as shown, with the windows that float over it (an open list, a
// tooltip) drawn where they are.
void Save(QWidget *window, const char *name, const std::vector<QWidget *> &floating = {}) {
    Settle();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    QRect canvas(QPoint(0, 0), window->size());
    // The canvas grows to cover each floating widget, so a list that drops above the window makes
    // its top negative.
    for (QWidget *w : floating) canvas |= QRect(w->mapToGlobal(QPoint(0, 0)) - origin, w->size());
    QImage image(canvas.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Shifting by -canvas.topLeft() makes the canvas start at 0: a popup 20 px above the window
    // puts the window at y = 20.
    painter.drawPixmap(-canvas.topLeft(), window->grab());
    for (QWidget *w : floating) painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origin - canvas.topLeft(), w->grab());
    painter.end();
    const QString path = g_out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!image.save(path)) Fail("cannot write a picture");
    std::printf("%s\n", qPrintable(path));
}

void Click(QWidget *dialog, int id) {
    auto *button = Control<QAbstractButton>(dialog, id);
    if (button == nullptr || !button->isEnabled()) {
        Fail("a button is missing or disabled");
        return;
    }
    // When the click opens a modal dialog, this returns only once that dialog closes; main queues
    // the work inside it beforehand.
    button->click();
}

void ShowEveryPage(QWidget *config) {
    auto *tree = Control<QTreeWidget>(config, IDC_PAGE_TREE);
    // Exactly five pages are expected, one for each name in kPageFiles.
    if (tree == nullptr || tree->topLevelItemCount() != 5) {
        Fail("the configuration dialog has no page tree");
        config->close();
        return;
    }
    for (int row = 0; row < 5; ++row) {
        tree->setCurrentItem(tree->topLevelItem(row));
        Save(config, shots::kPageFiles[row]);
    }
    // The command page's alarm-output list, dropped down.
    tree->setCurrentItem(tree->topLevelItem(shots::kCommandPage));
    if (auto *outputs = Control<QComboBox>(config, IDC_OUTPUT_CHANNEL); outputs != nullptr) {
        outputs->showPopup();
        // The open list lives in its own top-level window, so that window is passed as floating.
        Save(config, "config_command_list", {outputs->view()->window()});
        outputs->hidePopup();
    }
    // Closing ends the dialog's modal loop, so the Click that opened it returns.
    config->close();
}

QWidget *ShownToolTip() {
    Settle();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Qt's tooltip is a top-level widget of the internal class QTipLabel, found here by class
        // name.
        if (w->isVisible() && w->inherits("QTipLabel")) return w;
    }
    return nullptr;
}

// The row with the longest event text: a status report.
QTreeWidgetItem *LongestReport(QTreeWidget &list) {
    QTreeWidgetItem *longest = nullptr;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list.topLevelItem(i);
        // Compares column 2, the event text. On equal lengths the earlier row is kept, and an
        // empty list gives nullptr.
        if (longest == nullptr || item->text(2).size() > longest->text(2).size()) longest = item;
    }
    return longest;
}

void WatchAlarms(QWidget *viewer, std::uint16_t modulePort) {
    auto *list = Control<QTreeWidget>(viewer, IDC_ALARM_LIST);
    if (list == nullptr) {
        Fail("the viewer has no list");
        viewer->close();
        return;
    }
    if (!shots::CauseAlarms(modulePort)) Fail("cannot reach the module simulator");
    // Waits up to 20 s for at least kAlarmsWanted rows.
    if (!WaitFor([list] { return list->topLevelItemCount() >= shots::kAlarmsWanted; }, 20000))
        Fail("too few alarms arrived");
    list->setCurrentItem(list->topLevelItem(0));
    Save(viewer, "viewer");

    // The newest report's event cell is cut short: hovering shows it whole.
    const QRect cell = list->visualRect(list->model()->index(0, 2));
    // A synthetic tooltip request at the centre of the first row's event cell, given in both
    // viewport and global coordinates.
    QHelpEvent hover(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list->viewport(), &hover);
    if (QWidget *tip = ShownToolTip(); tip != nullptr)
        Save(viewer, "viewer_tooltip", {tip});
    else
        Fail("no tooltip over a cut cell");
    QToolTip::hideText();

    if (QTreeWidgetItem *report = LongestReport(*list); report != nullptr) {
        // The double-click opens a modal detail view. This saves the view and closes it, so the
        // emit below returns.
        WhenModalOpensOver(viewer, [](QWidget *detail) {
            Save(detail, "viewer_detail");
            detail->close();
        });
        emit static_cast<ui::qt::ListView *>(list)->RowDoubleClicked(list->indexOfTopLevelItem(report));
    }
    viewer->close();
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    // Checked after QApplication is built, which may remove Qt's own options from argv.
    if (argc != 4) {
        std::fprintf(stderr, "usage: zalDemoScreenshots OUTPUT_DIR MODULE_PORT ALARM_PORT\n");
        return 2;
    }
    g_out                 = QDir(QString::fromLocal8Bit(argv[1]));
    const auto modulePort = static_cast<std::uint16_t>(std::atoi(argv[2]));
    const auto alarmPort  = static_cast<std::uint32_t>(std::atoi(argv[3]));

    // A message box means the session went wrong: say so instead of
    // waiting for someone to press OK. Nothing here may hang a script.
    ui::SetMessageBoxHandler([](const ui::MessageBoxRequest &request) {
        Fail(("message box: " + request.text).c_str());
        return ui::kIdOk;
    });
    // A watchdog: after 120 s the process ends at once with status 1, skipping cleanup.
    QTimer::singleShot(120000, [] {
        std::fprintf(stderr, "zalDemoScreenshots: no progress within 120 s\n");
        std::_Exit(1);
    });

    CzalAlarmHostDemoDlg demo(nullptr, modulePort, alarmPort);
    demo.SetStartAddress({127, 0, 0, 1});
    QWidget *window = ui::qt::Widget(demo);
    // Passing nullptr runs the session once the demo's own modal loop is active. Each later Click
    // opens a dialog whose work was queued just before it.
    WhenModalOpensOver(nullptr, [&](QWidget *) {
        Click(window, IDC_LOGIN);
        Save(window, "demo_logged_in");
        WhenModalOpensOver(window, ShowEveryPage);
        Click(window, IDC_CONFIG);
        WhenModalOpensOver(window, [modulePort](QWidget *viewer) { WatchAlarms(viewer, modulePort); });
        Click(window, IDC_ALARM_VIEW);
        // Closing the main window ends demo.DoModal, and with it the run.
        window->close();
    });
    demo.DoModal();
    // Any Fail along the way makes the exit status 1.
    return g_failed ? 1 : 0;
}
