#include "game/hunt/hit_body.h"
