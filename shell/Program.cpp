#include "Program.h"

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

int RunProgram(std::span<const uint8_t> packBytes) {
    QApplication::setApplicationName("zezavo");
    QApplication::setWindowIcon(pictures::ProgramIcon());

    datapack::TDataPack pack;
    // Shown first; the whole pack is loaded before anything that needs it exists.
    TfrmZezaVoStartup startup(pack, packBytes);
    startup.show();
    startup.FormActivate();
    // The error box has been shown; a script or a desktop starter learns of it from the status.
    if (startup.LoadFailed()) return 1;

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
