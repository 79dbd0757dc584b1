// Must not compile: the reusable library cannot see the game's headers.
#include "classes/Global.h"
