// Driving the dialogs' widgets as a user would, shared by the demo's tests
// and the README's pictures: acting inside nested modal loops.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `action` once a modal dialog other than `current` is active, that is
// inside the modal loop of the dialog that a click is about to open.
inline void WhenModalOpensOver(QWidget *current, std::function<void(QWidget *)> action) {
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, current, action = std::move(action)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == current) return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}
