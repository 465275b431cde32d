#pragma once

#include <QIcon>

namespace tarq::gui {

// Gives the running program its version, its desktop id (which ties its windows to the
// installed .desktop file and icon) and the icon of its windows, at 48 pixels. The icon
// comes from the program's own resources, so it shows before the program is installed too.
void setUpIdentity();
// Adds the icon's large picture (256 pixels), which is slow to decode: the window calls it
// once it is on the screen.
void completeWindowIcon();

// The program's icon at the sizes it is drawn for (48 and 256 pixels).
QIcon applicationIcon();

}  // namespace tarq::gui
