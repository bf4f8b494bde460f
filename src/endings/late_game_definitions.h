#pragma once
// LateGameDefinitions: the static catalogues of the end of a life, one topical
// file pair each.

#include "endings/late_game_inner_demon.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_tribulation.h"
#include "endings/late_game_tribulation_endings.h"
