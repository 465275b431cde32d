// Must not compile: the decoding core knows no window.
#include "gui/frmMain.h"
