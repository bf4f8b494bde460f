#pragma once
// NumericModel: every tuning number of a life, from the numeric contract or
// its built-in value. Include this to reach the whole catalogue.

#include "systems/numeric_contract.h"
#include "systems/numeric_model_frame.h"
#include "systems/numeric_model_realms.h"
#include "systems/numeric_model_fate.h"
#include "systems/numeric_model_magnitude.h"
#include "systems/numeric_model_chains.h"
#include "systems/numeric_model_checks.h"
#include "systems/numeric_model_assists.h"
#include "systems/numeric_model_breakthrough.h"
#include "systems/numeric_model_origin.h"
#include "systems/numeric_model_tunables.h"
#include "systems/numeric_model_quality.h"
