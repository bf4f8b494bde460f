#pragma once
// NumericModel: every tuning number of a life, from the numeric contract or
// its built-in value. Include this to reach the whole catalogue.

#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_frame.h"
#include "numeric/numeric_model_realms.h"
#include "numeric/numeric_model_fate.h"
#include "numeric/numeric_model_magnitude.h"
#include "numeric/numeric_model_chains.h"
#include "numeric/numeric_model_checks.h"
#include "numeric/numeric_model_assists.h"
#include "numeric/numeric_model_breakthrough.h"
#include "numeric/numeric_model_origin.h"
#include "numeric/numeric_model_tunables.h"
#include "numeric/numeric_model_quality.h"
