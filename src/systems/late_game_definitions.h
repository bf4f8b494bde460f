#pragma once
// LateGameDefinitions: the static catalogues of the end of a life, one topical
// file pair each.

#include "systems/late_game_inner_demon.h"
#include "systems/late_game_ascension.h"
#include "systems/late_game_tribulation.h"
#include "systems/late_game_tribulation_endings.h"
