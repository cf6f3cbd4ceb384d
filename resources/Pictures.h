#pragma once
// The program's own pictures, linked in as Qt resources.

#include <QIcon>
#include <QPixmap>

namespace pictures {

QPixmap StartupPicture(); // the start-up window's picture (":/startup.png")
QPixmap Lamp(bool lit);   // 16 by 16 round lamp: dark green unlit, bright green lit
QIcon ProgramIcon();      // the program's icon in 64 and 256 pixels

} // namespace pictures
