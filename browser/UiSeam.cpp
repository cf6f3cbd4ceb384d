/*
 * Implements the desktop seam with Qt message boxes, QDesktopServices, QFileDialog and the
 * application's override cursor, plus a recording seam that stores each request instead of showing
 * it. Every free function goes through Seam(), which returns the installed seam if there is one
 * and the desktop one otherwise. Installing a recorder therefore redirects all of them until
 * nullptr is installed again. Help keywords are a widget property, looked up from a widget up
 * through its parents.
 */
#include "UiSeam.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

TUiSeam& DesktopSeam() {
    // Created on first use and kept for the program's lifetime.
    static TUiSeam seam;
    return seam;
}

// Not owned: the caller must keep the seam alive while it is installed.
TUiSeam* Installed = nullptr;

} // namespace

void TUiSeam::Message(EMessageKind kind, QWidget* parent, const QString& text) {
    switch (kind) {
    case EMessageKind::Information:
        QMessageBox::information(parent, QObject::tr("Information"), text);
        break;
    case EMessageKind::Warning:
        QMessageBox::warning(parent, QObject::tr("Warning"), text);
        break;
    case EMessageKind::Error:
        QMessageBox::critical(parent, QObject::tr("Error"), text);
        break;
    }
}

bool TUiSeam::OpenUrl(const QString& url) {
    // An empty address returns false without asking the desktop.
    if (url.isEmpty()) return false;
    // The address goes to the desktop as it is; no shell sees it.
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

QString TUiSeam::SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                              const QString& filter) {
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

// Qt keeps override cursors on a stack, so nested pushes need one pop each.
void TUiSeam::PushBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
void TUiSeam::PopBusyCursor() { QGuiApplication::restoreOverrideCursor(); }

void InstallSeam(TUiSeam* seam) { Installed = seam; }
TUiSeam& Seam() { return Installed ? *Installed : DesktopSeam(); }

void ShowInformation(QWidget* parent, const QString& text) { Seam().Message(EMessageKind::Information, parent, text); }
void ShowWarning(QWidget* parent, const QString& text) { Seam().Message(EMessageKind::Warning, parent, text); }
void ShowError(QWidget* parent, const QString& text) { Seam().Message(EMessageKind::Error, parent, text); }
bool OpenUrl(const QString& url) { return Seam().OpenUrl(url); }

// Only std::exception is caught; anything else still leaves the handler.
void RunHandler(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        // what() gives a narrow string, read in the local 8-bit encoding.
        ShowError(parent, QString::fromLocal8Bit(e.what()));
    }
}

void SetHelpKeyword(QWidget* widget, const QString& keyword) { widget->setProperty(HelpKeywordProperty, keyword); }

QString HelpKeywordOf(const QWidget* widget) {
    // Walks from the widget to the top window; the first non-empty keyword wins, and a null widget
    // gives an empty string.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString k = w->property(HelpKeywordProperty).toString();
        if (!k.isEmpty()) return k;
    }
    return {};
}

void TRecordingSeam::Message(EMessageKind kind, QWidget*, const QString& text) {
    Messages.push_back({kind, text});
    // The callback sees the record after it has been stored, so it can inspect Messages as well.
    if (OnMessage) OnMessage(Messages.back());
}

bool TRecordingSeam::OpenUrl(const QString& url) {
    OpenedUrls << url;
    // Empty addresses are recorded too, but answered false as the desktop seam answers them.
    return BrowserStarts && !url.isEmpty();
}

QString TRecordingSeam::SaveFileName(QWidget*, const QString&, const QString& suggested, const QString&) {
    SaveDialogs << suggested;
    return SaveAnswer;
}

void TRecordingSeam::PushBusyCursor() {
    ++CursorPushes;
    // Depth is raised before the comparison: two nested pushes give a depth of 2 and a maximum of
    // 2, and popping both leaves the maximum at 2.
    MaxCursorDepth = std::max(MaxCursorDepth, ++CursorDepth);
}

// Nothing stops an unmatched pop from taking the depth below zero, which a test can check for.
void TRecordingSeam::PopBusyCursor() { --CursorDepth; }

void TRecordingSeam::Clear() {
    Messages.clear();
    OpenedUrls.clear();
    SaveDialogs.clear();
    // BrowserStarts, SaveAnswer and OnMessage are kept, so a test's set-up survives a Clear.
    CursorDepth = MaxCursorDepth = CursorPushes = 0;
}

} // namespace ui
