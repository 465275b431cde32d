// Must not compile: the text layer knows nothing of the decoding core.
#include "core/record.h"
