#include "game/hunt/desert_stag.h"
