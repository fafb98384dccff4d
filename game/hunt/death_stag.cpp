#include "game/hunt/death_stag.h"
