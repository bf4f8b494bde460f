/*
 * Keeps a process-wide pointer to the tier evaluator; it is not owned here, and null means none is
 * registered.
 */
#include "meta/fulfillment_tier_definitions.h"

namespace xianlu::FulfillmentTierDefinitions {

namespace {
const TierEvaluator* g_evaluator = nullptr;
}  // namespace

void set_tier_evaluator(const TierEvaluator* evaluator) { g_evaluator = evaluator; }
const TierEvaluator* tier_evaluator() { return g_evaluator; }

}  // namespace xianlu::FulfillmentTierDefinitions
