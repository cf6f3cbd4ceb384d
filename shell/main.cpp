// The program: load the embedded data pack behind the start-up window, then create the
// main window and the dialogs, and run until the main window closes.

#include "EmbeddedPack.h"
#include "Loader.h"
#include "Pictures.h"
#include "fFind.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#ifdef ZEZAVO_HAVE_SHELLDIALOGS
#include "fAbout.h"
#include "fInfo.h"
#endif
#ifdef ZEZAVO_HAVE_PARAMSEARCH
#include "fParam.h"
#endif

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("zezavo");
    // The remembered window places and search criteria go under ~/.config/VEMO/zezavo.conf.
    QApplication::setOrganizationName("VEMO");
    QApplication::setWindowIcon(pictures::ProgramIcon());

    datapack::TDataPack pack;
    // Shown first; the whole pack is loaded before anything that needs it exists.
    TfrmZezaVoStartup startup(pack, EmbeddedPack());
    startup.show();
    startup.FormActivate();

    TfrmZezaVo mainWindow(pack, &startup);
#ifdef ZEZAVO_HAVE_SHELLDIALOGS
    // Made at start as the program always has; each use of Info or About makes a fresh one.
    auto info = std::make_unique<TfrmZezaVoInfo>(pack, nullptr);
    auto about = std::make_unique<TfrmZezaVoAbout>(pictures::StartupPicture(), nullptr);
#endif
    auto* find = new TfrmZezaVoFind(&mainWindow);
    mainWindow.TubeFrame->SetFindDialog(find);
#ifdef ZEZAVO_HAVE_PARAMSEARCH
    mainWindow.SetParametricSearch(new TfrmVemoParam(pack, &mainWindow));
#endif

    mainWindow.show();
    return QApplication::exec();
}
