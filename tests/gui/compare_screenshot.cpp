// Not a test: the main window with the embedded database and the compare window opened on it
// with Ctrl+K, the given tubes typed in, held on screen for a few seconds so that a screen grab
// (`import -window root`) can take it.
//   compare-screenshot SECONDS DESIGNATOR DESIGNATOR [DESIGNATOR [DESIGNATOR]]

#include "EmbeddedPack.h"
#include "Loader.h"
#include "fCompare.h"
#include "fStartup.h"
#include "fZezaVo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 4 || argc > 7) {
        std::cerr << "usage: compare-screenshot SECONDS DESIGNATOR DESIGNATOR [DESIGNATOR [DESIGNATOR]]\n";
        return 2;
    }
    datapack::TDataPack pack;
    TfrmZezaVoStartup startup(pack, EmbeddedPack());
    startup.show();
    startup.FormActivate();
    TfrmZezaVo main(pack, &startup);
    main.move(0, 0);
    main.show();
    QTest::qWait(300);
    QTest::keyClick(&main, Qt::Key_K, Qt::ControlModifier);
    auto* form = main.findChild<TfrmCompare*>("frmCompare");
    if (!form) return 1;
    form->move(12, 20);
    for (int i = 2; i < argc; ++i) {
        auto* edit = form->findChild<QLineEdit*>(QString("edtTube%1").arg(i - 1));
        edit->clear();
        QTest::keyClicks(edit, QString::fromLocal8Bit(argv[i]));
    }
    QTest::keyClick(form->findChild<QLineEdit*>("edtTube1"), Qt::Key_Return);
    QTimer::singleShot(std::atoi(argv[1]) * 1000, &app, &QApplication::quit);
    return app.exec();
}
