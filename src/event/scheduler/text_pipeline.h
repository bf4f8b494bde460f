#pragma once
// TextPipeline: the steps that turn an event record into the one concrete
// card it shows: text variants, gated and sampled options, rolled rarities
// and the names and identity tokens filled in (text_pipeline.cpp,
// pipeline_names.cpp, identity_placeholders.cpp). The card builder runs it
// once per card.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/pipeline_record.h"
#include "event/scheduler/pipeline_scans.h"
#include "event/scheduler/scheduler_tables.h"
#include "event/scheduler/scheduler_topic.h"

namespace xianlu {

class GameState;

class TextPipeline : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // --- Text pipeline and identity placeholders

  // The whole pipeline, run once per card by the card builder: the one
  // concrete event the card shows and the settlement resolves. The given
  // record is never changed.
  Json _resolve_event_placeholders(const Json& event, EventState& state);
  Json _resolve_event_placeholders(Json&& event, EventState& state);
  // Which steps could act on the record as it stands (PipelineStep bits).
  static std::uint32_t _pipeline_steps_for(const Json& event);
  // Step 1: text by tag, by realm, a variant set or a text variant. Also used
  // alone by the cards that take no other step.
  Json _roll_text_variants(const Json& event);
  // Step 2: options the character may not see are dropped, unless all are.
  Json _filter_require_gated_choices(const Json& event);
  // Step 3: `choice_count` options drawn from the pool around the pinned ones.
  Json _sample_choice_pool(const Json& event);
  // Step 4: each option's text drawn from its variants.
  Json _roll_choice_text_variants(const Json& event);
  // Step 7: pending rarities rolled.
  Json _resolve_quality_rolls(const Json& event);
  // Whether the option's stat requirement holds, the combat and fortune
  // thresholds scaled for the card's stage. Needs no scheduler.
  static bool choice_requirement_met(const GameState& game, const Json& choice, double combat_scale = 1.0,
                                     double fortune_scale = 1.0);

  // Step 5 (sect lanes): the character's sect and the sect's skill.
  Json _inject_sect_names(const Json& event, const Json& qi_state);
  // Step 8: fresh skill names and archetypes for pending skill gains.
  Json _inject_pending_skill_names(const Json& event, EventState& state);
  // Step 9: the mutant-root grant pays more in the two upper sect tiers.
  Json _inject_mutant_grant_tier(const Json& event, EventState& state);
  // Step 10: one talisman name per option for its pending talisman gains.
  Json _inject_pending_talisman_names(const Json& event, EventState& state);
  std::vector<std::string> _held_talisman_names() const;
  // Step 11: the great sect that courts the character, fixed for the life.
  Json _inject_pending_high_sect_name(const Json& event, EventState& state);
  // Step 12: the sects of the loose cultivators' alliance, fixed for the life.
  Json _inject_pending_alliance_names(const Json& event, EventState& state);
  // Step 14: one pill name per option, not repeated within the life.
  Json _inject_pending_pill_names(const Json& event, EventState& state);
  // The identity tokens ({player_name}, {realm_name}, {spouse_call}, ...)
  // filled in one pass; a filled-in value is never scanned again.
  std::string _resolve_identity_placeholders(const std::string& s, const Json& qi_state = json::empty_object(),
                                             const Json& fd_state = json::empty_object()) const;

  // Origin ledgers the pipeline and the epilogue read ("talisman_ledger",
  // "resolve_ledger"). The ledgers do not exist yet: the hook answers an
  // empty record ("no ledger") until they do; tests may set it.
  std::function<Json(std::string_view ledger_key)> origin_ledger_reader;
  // The pill names given so far in this life.
  std::vector<std::string> pill_names_used_run;
  Json _origin_ledger(std::string_view ledger_key) const;

 private:
  std::vector<std::string> _held_skill_names() const;
  static std::string _roll_distinct_archetype(std::string_view rarity, const std::vector<std::string>& used);
  std::vector<std::string> _roll_alliance_names(EventState& state);
  // Step 13: a Daoist disciple may burn a ward talisman on a demon trial.
  Json _inject_daoist_ward_trial_choice(const Json& event, EventState& state);
  std::string _pick_pill_name(const std::vector<std::string>& pool, const std::vector<std::string>& used);
  friend class EventScheduler;

  // The pipeline steps on the record in flight (see PipelineRecord).
  // The pipeline's steps over one record, in their fixed order.
  Json _run_pipeline(PipelineRecord& rec, EventState& state);
  void _run_pipeline_steps(PipelineRecord& rec, EventState& state);
  void _roll_text_variants_in(PipelineRecord& rec);
  void _filter_require_gated_choices_in(PipelineRecord& rec);
  void _sample_choice_pool_in(PipelineRecord& rec);
  void _roll_choice_text_variants_in(PipelineRecord& rec);
  void _resolve_quality_rolls_in(PipelineRecord& rec);
  // Step 5 looks for its tokens itself unless told whether the record names the sect or its skill.
  void _inject_sect_names_in(PipelineRecord& rec, const Json& qi_state, std::optional<bool> writes = std::nullopt);
  void _inject_pending_skill_names_in(PipelineRecord& rec);
  void _inject_mutant_grant_tier_in(PipelineRecord& rec, const EventState& state);
  void _inject_pending_talisman_names_in(PipelineRecord& rec);
  // Steps 11 and 12 look for their token themselves unless told whether it is there.
  void _inject_pending_high_sect_name_in(PipelineRecord& rec, EventState& state,
                                         std::optional<bool> has_token = std::nullopt);
  void _inject_pending_alliance_names_in(PipelineRecord& rec, EventState& state,
                                         std::optional<bool> has_token = std::nullopt);
  void _inject_daoist_ward_trial_choice_in(PipelineRecord& rec, EventState& state);
  void _inject_pending_pill_names_in(PipelineRecord& rec);
};

}  // namespace xianlu
