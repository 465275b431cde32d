// Must not compile: the decoding core reads no files.
#include "files/fileio.h"
