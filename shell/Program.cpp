#include "Program.h"

#include "Loader.h"
#include "Pictures.h"
#include "fFind.h"
#include "fStartup.h"
#include "fTubedata.h"
#include "fZezaVo.h"

#include "fAbout.h"
#include "fInfo.h"
#include "fParam.h"

#include <QApplication>

#include <memory>

int RunProgram(std::span<const uint8_t> packBytes) {
    QApplication::setApplicationName("zezavo");
    // The remembered window places and search criteria go under ~/.config/VEMO/zezavo.conf.
    QApplication::setOrganizationName("VEMO");
    QApplication::setWindowIcon(pictures::ProgramIcon());

    datapack::TDataPack pack;
    // Shown first; the whole pack is loaded before anything that needs it exists.
    TfrmZezaVoStartup startup(pack, packBytes);
    startup.show();
    startup.FormActivate();
    // The error box has been shown; a script or a desktop starter learns of it from the status.
    if (startup.LoadFailed()) return 1;

    TfrmZezaVo mainWindow(pack, &startup);
    // Kept for the start-up sequence only: the program makes its windows in a fixed order
    // (main window, Info, About, Find, parametric search) and these two hold their places in
    // it. They are never shown; each use of Info or About makes a fresh dialog.
    auto info = std::make_unique<TfrmZezaVoInfo>(pack, nullptr);
    auto about = std::make_unique<TfrmZezaVoAbout>(pictures::StartupPicture(), nullptr);
    auto* find = new TfrmZezaVoFind(&mainWindow);
    mainWindow.TubeFrame->SetFindDialog(find);
    mainWindow.SetParametricSearch(new TfrmVemoParam(pack, &mainWindow));

    mainWindow.show();
    return QApplication::exec();
}
