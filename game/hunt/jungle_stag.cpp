#include "game/hunt/jungle_stag.h"
