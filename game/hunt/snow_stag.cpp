#include "game/hunt/snow_stag.h"
