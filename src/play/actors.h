// The passes of the level's other moving parts, in the places the tick calls them: traps and
// doors, thrown weapons and mummies, and the hooks the player's own update reaches into.
#pragma once

#include "play/mummies.h"
#include "play/traps.h"
#include "play/weapons.h"
