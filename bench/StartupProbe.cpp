// Linked into the program's own main() to make zezavo-startup-probe: the real program,
// which quits as soon as the first tube is on screen, so that its start-up time and peak
// memory can be measured from outside (hyperfine, /usr/bin/time -v). It waits until the
// main window's filter list has a selected tube and the event loop has nothing left to
// do (the tube's tabs painted), then reports the time since the application object was
// made and quits.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMainWindow>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

QElapsedTimer& Clock() {
    static QElapsedTimer clock;
    return clock;
}

bool FirstTubeShown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (!main || !main->isVisible()) continue;
        const auto* list = main->findChild<QListWidget*>("lbFilter");
        if (list && list->currentRow() >= 0) return true;
    }
    return false;
}

void WatchForFirstTube() {
    auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [] {
        static bool done = false;
        if (done || !FirstTubeShown()) return;
        done = true;
        std::fprintf(stderr, "first tube shown after %lld ms\n", static_cast<long long>(Clock().elapsed()));
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
}

void InstallProbe() {
    Clock().start();
    // The event dispatcher may not exist yet while the application object is being made.
    if (QAbstractEventDispatcher::instance(QThread::currentThread()))
        WatchForFirstTube();
    else
        QTimer::singleShot(0, qApp, WatchForFirstTube);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
