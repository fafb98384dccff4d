#include "game/hunt/hit_head.h"
