// Not a test: every window of the program with the embedded database under a chosen palette
// and font size, each state taken off the whole screen with ImageMagick's
// `import -window root`, for looking at dark themes and large fonts under Xvfb:
//   xvfb-run -a -s "-screen 0 1600x1000x24" theme-shots OUT_DIR [dark] [font=1.5]
// Settings go to a fresh folder, so that no remembered window place or criterion of the
// user's own is read or overwritten.

#include "EmbeddedPack.h"
#include "Loader.h"
#include "fCompare.h"
#include "fFind.h"
#include "fParam.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>

namespace {

// A dark palette of the kind desktop themes set: light text on dark grounds.
QPalette DarkPalette() {
    QPalette p;
    // Base is darker than Window and Button lighter, so edit fields and lists stand apart from the
    // form around them, and buttons stand apart from both.
    const QColor window(45, 45, 48), base(30, 30, 30), text(220, 220, 220), button(60, 60, 64);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(100, 170, 255));
    p.setColor(QPalette::LinkVisited, QColor(180, 140, 255));
    p.setColor(QPalette::Light, QColor(80, 80, 84));
    p.setColor(QPalette::Midlight, QColor(70, 70, 74));
    p.setColor(QPalette::Mid, QColor(50, 50, 54));
    p.setColor(QPalette::Dark, QColor(20, 20, 22));
    p.setColor(QPalette::Shadow, Qt::black);
    // These Disabled colours must come after the setColor calls above, because setColor without a
    // group sets every colour group, and running them first would overwrite the greyed text.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    return p;
}

// Set once in main from the first argument before any Shot call; Shot builds every file name from
// it.
QString OutDir;

// Returns false when import exits non-zero or cannot be started; every caller ignores the result,
// so one failed grab only prints a line and the run goes on.
bool Shot(const QString& name) {
    QTest::qWait(250);
    const QString file = QDir(OutDir).filePath(name + ".png");
    // The root window is the whole screen, so popups and modal dialogs lying over the main window
    // are in the picture too.
    if (QProcess::execute("import", {"-window", "root", file}) != 0) {
        std::cerr << "import failed for " << file.toStdString() << '\n';
        return false;
    }
    return true;
}

// Runs `steps` on the modal window that `open` shows, then closes it.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget*)>& steps) {
    // The timer is armed before open() because open() blocks in the dialog's own event loop; the
    // single shot then fires inside that loop once the dialog is up, and if no modal widget is
    // active by then the steps are skipped.
    QTimer::singleShot(300, [steps] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        steps(modal);
        // Closing ends the modal loop so open() returns and main goes on; steps may already have
        // closed it.
        if (modal->isVisible()) modal->close();
    });
    open();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Checked after QApplication is built, since its constructor strips Qt's own options from argc
    // and argv.
    if (argc < 2) {
        std::cerr << "usage: theme-shots OUT_DIR [dark] [font=SCALE]\n";
        return 2;
    }
    OutDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(OutDir);
    // The folder and its INI files are removed when settingsDir goes out of scope at the end of
    // main.
    QTemporaryDir settingsDir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    // Together with the organisation and application names set next, this points every default
    // QSettings at an INI file inside the temporary folder; it is done before any window is built.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QApplication::setOrganizationName("VEMO");
    QApplication::setApplicationName("zezavo-shots");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // Options after OUT_DIR may come in any order; a word that is neither "dark" nor starts with
    // "font=" is ignored.
    for (int i = 2; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == "dark") QApplication::setPalette(DarkPalette());
        if (a.startsWith("font=")) {
            QFont f = QApplication::font();
            // mid(5) drops "font=", so font=1.5 turns a 10 pt default into 15 pt.
            f.setPointSizeF(f.pointSizeF() * a.mid(5).toDouble());
            QApplication::setFont(f);
        }
    }

    // One pack serves the startup window and the main window, and it is declared before both so it
    // outlives them.
    datapack::TDataPack pack;
    TfrmZezaVoStartup startup(pack, EmbeddedPack());
    startup.show();
    startup.FormActivate();
    Shot("startup");
    TfrmZezaVo main(pack, &startup);
    main.TubeFrame->SetFindDialog(new TfrmZezaVoFind(&main));
    main.SetParametricSearch(new TfrmVemoParam(pack, &main));
    // Put at the top-left so the window lies inside the grabbed screen.
    main.move(0, 0);
    main.show();
    QTest::qWait(400);

    auto* tabs = main.findChild<QTabWidget*>("pgeData");
    // The name at index i goes with tab i, so the third tab of EL34 is saved as
    // main-EL34-ratings.png.
    const char* const tabNames[] = {"pinout", "substitutes", "ratings", "short-data", "sheets"};
    for (const char* tube : {"EL34", "KT88"}) {
        main.TubeFrame->ShowTube(tube);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            Shot(QString("main-%1-%2").arg(tube, tabNames[i]));
        }
    }
    tabs->setCurrentIndex(0);

    // Each WithModal returns only after its dialog closes, so the four dialogs are shot one after
    // another.
    WithModal([&] { main.findChild<QAction*>("actSearchDesignator")->trigger(); },
              [](QWidget* find) {
                  auto* edit = find->findChild<QLineEdit*>("edtFind");
                  edit->clear();
                  // Typing key by key lets the completer list open as it would for a user; the
                  // second shot is taken with that list hidden.
                  QTest::keyClicks(edit, "el3");
                  Shot("find");
                  edit->completer()->popup()->hide();
                  Shot("find-count");
              });
    WithModal([&] { main.findChild<QAction*>("actSearchParametric")->trigger(); },
              [](QWidget* form) {
                  auto* style = form->findChild<QComboBox*>("comVhStyle");
                  auto* value = form->findChild<QLineEdit*>("edtVh");
                  // The fields are filled only when both are found, but both shots are taken
                  // either way.
                  if (style && value) {
                      style->setCurrentText("=");
                      value->setText("6,3");
                  }
                  Shot("param-typed");
                  if (auto* find = form->findChild<QPushButton*>("btnFind")) QTest::mouseClick(find, Qt::LeftButton);
                  Shot("param-found");
              });
    WithModal([&] { main.findChild<QAction*>("actFileInfo")->trigger(); }, [](QWidget*) { Shot("info"); });
    WithModal([&] { main.findChild<QAction*>("actHelpAbout")->trigger(); }, [](QWidget*) { Shot("about"); });

    main.TubeFrame->ShowTube("EL34");
    main.findChild<QAction*>("actSearchCurves")->trigger();
    QTest::qWait(300);
    Shot("curves");
    // The curves window is looked up by object name among the top-level windows and closed there.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmCurves") w->close();

    main.findChild<QAction*>("actSearchCompare")->trigger();
    QTest::qWait(300);
    // When no frmCompare child exists, no compare shot is taken.
    if (auto* compare = main.findChild<TfrmCompare*>("frmCompare")) {
        compare->move(0, 0);
        const char* const tubes[] = {"EL34", "6L6GC", "KT88"};
        for (int i = 0; i < 3; ++i) {
            // The edits are named edtTube1 to edtTube3, one per entry of tubes.
            auto* edit = compare->findChild<QLineEdit*>(QString("edtTube%1").arg(i + 1));
            edit->setText(tubes[i]);
        }
        compare->findChild<QPushButton*>("btnCompare")->click();
        Shot("compare");
        compare->close();
    }
    // Ends with 0 even when some grabs failed.
    return 0;
}
