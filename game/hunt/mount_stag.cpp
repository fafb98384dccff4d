#include "game/hunt/mount_stag.h"
