// Not a test: the real main window with the embedded database, Ctrl+G on a tube and a stage
// typed into the "Anode characteristics" window, then the whole screen taken with ImageMagick's
// `import -window root` - for looking at the window under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x900x24" curves-shot OUT.png TUBE SUPPLY LOAD vg=V|rk=OHM [VG2]

#include "EmbeddedPack.h"
#include "Loader.h"
#include "fCurves.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include <iostream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 6) {
        std::cerr << "usage: curves-shot OUT.png TUBE SUPPLY LOAD vg=V|rk=OHM [VG2]\n";
        return 2;
    }
    const QStringList args = app.arguments();
    datapack::TDataPack pack;
    TfrmZezaVoStartup startup(pack, EmbeddedPack());
    startup.show();
    startup.FormActivate();
    TfrmZezaVo main(pack, &startup);
    main.show();
    QTest::qWait(300);
    main.TubeFrame->ShowTube(args[2]);
    main.activateWindow();
    QTest::qWait(100);
    QTest::keyClick(&main, Qt::Key_G, Qt::ControlModifier);
    QTest::qWait(300);
    auto* curves = main.findChild<TfrmCurves*>();
    if (!curves) {
        std::cerr << "Ctrl+G opened no window\n";
        return 1;
    }
    curves->move(20, 20);
    auto type = [&](const char* name, const QString& text) {
        auto* e = curves->findChild<QLineEdit*>(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    };
    if (args.size() > 6) type("edVg2", args[6]);
    type("edSupply", args[3]);
    type("edLoad", args[4]);
    const bool rk = args[5].startsWith("rk=");
    QTest::mouseClick(curves->findChild<QRadioButton*>(rk ? "rbRk" : "rbVg"), Qt::LeftButton);
    type(rk ? "edRk" : "edVg", args[5].mid(3));
    QTest::qWait(500);
    return QProcess::execute("import", {"-window", "root", args[1]});
}
