/*
 * Loads each of the program's pictures from the Qt resource system by path, building a fresh
 * pixmap or icon on every call.
 */
#include "Pictures.h"

namespace pictures {

QPixmap StartupPicture() { return QPixmap(":/startup.png"); }

QPixmap Lamp(bool lit) { return QPixmap(lit ? ":/ledon.png" : ":/ledoff.png"); }

QIcon ProgramIcon() {
    QIcon icon;
    icon.addFile(":/zezavo-64.png");
    icon.addFile(":/zezavo-256.png");
    return icon;
}

} // namespace pictures
