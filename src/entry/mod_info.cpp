#include "entry/loader.h"

// Loader interface version 25; the rest of the record is unused.
extern "C" const ModInfo SADXModInfo = {25, {}};
