#pragma once
// The one place where the windows talk to the user's desktop: message boxes, the save-file
// dialog, opening a web address in the default browser, and the hour-glass cursor. Tests install a
// recorder (TRecordingSeam) and check what the user would have seen.

#include <QString>
#include <QStringList>
#include <QVector>

#include <exception>
#include <functional>

class QWidget;

namespace ui {

enum class EMessageKind { Information, Warning, Error };

class TUiSeam {
public:
    virtual ~TUiSeam() = default;
    // A modal message box with one OK button and no help context.
    virtual void Message(EMessageKind kind, QWidget* parent, const QString& text);
    // Asks the desktop to open `url` in the default browser; true when one was started. It opens
    // what it is given: the program's own help pages are file addresses. Addresses from the
    // data pack come through OpenUrlInBrowser, which checks them first.
    virtual bool OpenUrl(const QString& url);
    // A save-file dialog starting at `suggested`; the chosen path, empty when cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                                 const QString& filter);
    // Pushes and pops the hour-glass cursor; calls nest.
    virtual void PushBusyCursor();
    virtual void PopBusyCursor();
};

// Replaces the seam (nullptr restores the desktop one). The caller keeps ownership.
void InstallSeam(TUiSeam* seam);
TUiSeam& Seam();

void ShowInformation(QWidget* parent, const QString& text);
void ShowWarning(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);
bool OpenUrl(const QString& url);

// Hour-glass cursor for the guard's lifetime, restored however the scope ends.
class TBusyCursor {
public:
    TBusyCursor() { Seam().PushBusyCursor(); }
    ~TBusyCursor() { Seam().PopBusyCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Runs an event handler's work; an exception that leaves it is shown in an error box
// with its message, as the toolkit's default handler would, and the program goes on.
void RunHandler(QWidget* parent, const std::function<void()>& work);

// Help keywords: each control that has a help page carries its keyword in this property;
// F1 looks for it on the focused control and then on its parents.
inline constexpr char HelpKeywordProperty[] = "helpKeyword";
void SetHelpKeyword(QWidget* widget, const QString& keyword);
// The keyword of `widget` or of its nearest parent that has one; empty if none has.
QString HelpKeywordOf(const QWidget* widget);

// A seam for tests: records instead of showing, answers OpenUrl with `BrowserStarts` and
// a save-file dialog with `SaveAnswer`, and runs `OnMessage` (if set) when a message would be shown.
class TRecordingSeam final : public TUiSeam {
public:
    struct TMessage {
        EMessageKind Kind;
        QString Text;
    };
    QVector<TMessage> Messages;
    QStringList OpenedUrls;
    bool BrowserStarts = true;
    QStringList SaveDialogs; // the suggested path of each save-file dialog
    QString SaveAnswer;
    int CursorDepth = 0;    // hour-glass pushes not yet popped
    int MaxCursorDepth = 0; // deepest nesting seen
    int CursorPushes = 0;
    std::function<void(const TMessage&)> OnMessage;

    void Message(EMessageKind kind, QWidget* parent, const QString& text) override;
    bool OpenUrl(const QString& url) override;
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                         const QString& filter) override;
    void PushBusyCursor() override;
    void PopBusyCursor() override;
    void Clear();
};

} // namespace ui
