#pragma once
// Ends a modal dialog as the user would, with Esc or its Close button.

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Runs `dialog` modally and, once it shows, presses Esc or clicks "btnClose"; returns what
// exec() returned. A watchdog ends a dialog that stays open with 42, so the test fails
// instead of hanging.
inline int ExecAndDismiss(QDialog& dialog, bool useEsc) {
    QTimer::singleShot(0, &dialog, [&] {
        if (useEsc)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    QTimer::singleShot(5000, &dialog, [&] { dialog.done(42); });
    return dialog.exec();
}
