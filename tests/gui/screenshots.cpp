// Not a test: draws the main window with the embedded database, showing one tube, once per
// tab, into PNG files - for looking at the windows and for the README.
//   screenshots OUTPUT_DIR [DESIGNATOR]

#include "EmbeddedPack.h"
#include "Loader.h"
#include "TextFuncs.h"
#include "fFind.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <iostream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: screenshots OUTPUT_DIR [DESIGNATOR]\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    datapack::TDataPack pack;
    TfrmZezaVoStartup startup(pack, EmbeddedPack());
    startup.show();
    // Activating the start-up window is what loads the embedded pack into `pack`, so this must
    // come before the main window is made on it.
    startup.FormActivate();
    startup.grab().save(out.filePath("startup.png"));
    TfrmZezaVo main(pack, &startup);
    main.show();
    // The wait lets the event loop lay out and paint the shown window before anything is grabbed.
    QTest::qWait(300);
    if (argc > 2) {
        const QString designator = QString::fromLocal8Bit(argv[2]);
        // The list filter is filled from the designator's search key, the reduced form the program
        // searches by, before that tube is shown.
        main.TubeFrame->FillFilter(QString::fromStdString(datapack::SearchKey(designator.toStdString())));
        main.TubeFrame->ShowTube(designator);
    }
    QDialog* find = main.TubeFrame->Find();
    find->show();
    QTest::qWait(100);
    find->grab().save(out.filePath("find.png"));
    find->hide();
    auto* tabs = main.findChild<QTabWidget*>("pgeData");
    // The names follow the tab order: tab i is saved as main-<names[i]>.png, so tab 2 gives
    // main-ratings.png.
    const char* const names[] = {"pinout", "substitutes", "ratings", "short-data", "sheets"};
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QTest::qWait(100);
        const QString file = out.filePath(QString("main-%1.png").arg(names[i]));
        // Only a failed write of a tab picture ends the run, with exit code 1.
        if (!main.grab().save(file)) {
            std::cerr << "cannot write " << file.toStdString() << '\n';
            return 1;
        }
    }
    return 0;
}
