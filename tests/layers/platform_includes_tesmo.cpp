// Must not compile: the runtime cannot see the reusable library's headers.
#include "tesmo/sound/SoundTable.h"
