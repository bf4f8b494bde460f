// The text pipeline: the card's event made concrete (text variants, gated
// options, the sampled option pool, option text variants, quality rolls),
// then the name steps, in the one fixed order.

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "core/random.h"
#include "core/text_variant.h"
#include "event/event_pool.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/text_pipeline.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

int size_of(const Json& list) { return static_cast<int>(list.size()); }

bool non_empty_list(const Json* v) { return v && v->is_array() && !v->empty(); }
bool non_empty_record(const Json* v) { return v && v->is_object() && !v->empty(); }

// Sets `key` of `target` from `source` when the source has it.
void take_key(Json& target, const Json& source, const char* key) {
  if (const Json* v = json::find(source, key)) target[key] = *v;
}

// One walk over the option's keys instead of a look-up per gate key.
bool option_has_gate(const Json& option) {
  const Json::object_t* members = option.get_ptr<const Json::object_t*>();
  if (!members) return false;
  for (const auto& [key, value] : *members) {
    const std::string_view k = key;
    if (k == "require" || k == "require_possession" || k == "requires_tags_visible") return true;
  }
  return false;
}

// A routed record's text variants, each made once as the whole record the
// roll would give, so a card with variants lends its record as one without.
struct KeptVariant {
  Json record;
  std::uint32_t note = 0;  // as the routed record's word, for this record
};
// By the routed record's word, whose S_VARIANTS_KEPT bit says the entry was
// made for the content now routed (a new content starts every word at 0).
// Read and written on the game's thread, as the words are.
std::unordered_map<const std::uint32_t*, std::vector<std::unique_ptr<KeptVariant>>>& kept_variants() {
  static std::unordered_map<const std::uint32_t*, std::vector<std::unique_ptr<KeptVariant>>> kept;
  return kept;
}

}  // namespace

Json TextPipeline::_resolve_event_placeholders(const Json& event, EventState& state) {
  PipelineRecord rec(event);
  return _run_pipeline(rec, state);
}

Json TextPipeline::_resolve_event_placeholders(Json&& event, EventState& state) {
  PipelineRecord rec(std::move(event));
  return _run_pipeline(rec, state);
}

std::uint32_t TextPipeline::_pipeline_steps_for(const Json& event) {
  std::uint32_t steps = S_KNOWN;
  if (!event.is_object()) return steps | ~0u;
  if (non_empty_record(json::find(event, "text_by_tag")) || non_empty_record(json::find(event, "text_by_realm")) ||
      non_empty_list(json::find(event, "variant_sets")) || non_empty_list(json::find(event, "text_variants")))
    steps |= S_TEXT_VARIANTS;
  const Json* choices = json::find(event, "choices");
  if (non_empty_list(choices) && std::any_of(choices->begin(), choices->end(), option_has_gate))
    steps |= S_GATED_CHOICES;
  if (json::get_int(event, "choice_count") > 0 && choices && choices->is_array()) steps |= S_CHOICE_POOL;
  const Json& options = json::array_ref(event, "choices");
  if (std::any_of(options.begin(), options.end(),
                  [](const Json& o) { return non_empty_list(json::find(o, "choice_text_variants")); }))
    steps |= S_CHOICE_VARIANTS;
  const std::string_view lane = json::get_text(event, "lane");
  // A sect card whose step would write nothing is passed over by the word.
  if ((lane == "sect" || lane == "sect_open") && _sect_step_writes(event)) steps |= S_SECT_LANE;
  if (lane == "demon_trial") steps |= S_DEMON_TRIAL_LANE;
  // A roll or a name is pending only where its token is written: the record is
  // read once for the tokens, and a step's own look-up only when its token is there.
  const std::uint32_t tokens = _scan_pipeline_tokens(event);
  if ((tokens & T_QUALITY_ROLL) && _has_pending_quality_roll(event)) steps |= S_QUALITY_ROLLS;
  if ((tokens & T_SKILL_NAME) && _has_pending_skill_name(event)) steps |= S_SKILL_NAMES;
  if (json::get_text(event, "id") == MUTANT_GRANT_EVENT_ID) steps |= S_MUTANT_GRANT;
  if ((tokens & T_TALISMAN_NAME) && _has_pending_talisman_name(event)) steps |= S_TALISMAN_NAMES;
  if (tokens & T_HIGH_SECT_NAME) steps |= S_HIGH_SECT;
  if (tokens & T_ALLIANCE_NAMES) steps |= S_ALLIANCE;
  if ((tokens & T_PILL_NAME) && _has_pending_pill_name(event)) steps |= S_PILL_NAMES;
  return steps | tokens << NOTE_TOKENS_SHIFT;
}

Json TextPipeline::_run_pipeline(PipelineRecord& rec, EventState& state) {
  _run_pipeline_steps(rec, state);
  return rec.take();
}

void EventScheduler::_hold_current(const Json& event, EventState& state, std::uint32_t* kept_note) {
  PipelineRecord rec(event);
  if (kept_note) rec.rebase(event, *kept_note);
  text_pipeline()._run_pipeline_steps(rec, state);
  // Only a record of the shared content (or a variant kept beside it)
  // outlives the card; any other is copied.
  const Json* given = rec.unchanged_given();
  if (given && (rec.kept_note() || EventPool::shared_record_note(given)))
    current_event.lend(*given);
  else
    current_event = rec.take();
}

void TextPipeline::_run_pipeline_steps(PipelineRecord& rec, EventState& state) {
  // A routed record keeps which steps it can set off; while no step has
  // changed it, the others are passed over without reading it again.
  std::uint32_t* note = nullptr;
  if (const Json* given = rec.unchanged_given()) note = EventPool::shared_record_note(given);
  // A record kept beside its word before the pipeline began (a tree's kept card) reads that word.
  if (!note) note = rec.kept_note();
  if (note && *note == 0) *note = _pipeline_steps_for(rec.get());
  const auto may = [&](std::uint32_t step) { return !note || rec.changed() || (*note & step); };
  if (may(S_TEXT_VARIANTS)) _roll_text_variants_in(rec);
  // A kept variant has its own word for the steps after.
  if (std::uint32_t* kept = rec.kept_note()) {
    note = kept;
    if (*note == 0) *note = _pipeline_steps_for(rec.get());
  }
  if (may(S_GATED_CHOICES)) _filter_require_gated_choices_in(rec);
  if (may(S_CHOICE_POOL)) _sample_choice_pool_in(rec);
  if (may(S_CHOICE_VARIANTS)) _roll_choice_text_variants_in(rec);
  bool demon_trial_lane = false;
  if (note && !rec.changed()) {
    // The word's bit was set only where the step writes: the record is not scanned again.
    if (*note & S_SECT_LANE) _inject_sect_names_in(rec, state.qi_state, true);
    demon_trial_lane = *note & S_DEMON_TRIAL_LANE;
  } else {
    // Read before the sect step, which may make the record's private copy.
    const std::string_view lane = json::get_text(rec.get(), "lane");
    demon_trial_lane = lane == "demon_trial";
    if (lane == "sect" || lane == "sect_open") _inject_sect_names_in(rec, state.qi_state);
  }
  // Step 6 (the three sects of lane "sect_trio") comes with the sect entry cards.
  // The later steps act only on a record holding their token (a quality roll,
  // a name to draw). Without the word, the record is read once for the tokens
  // it holds, and again only after a step has written to it; a token its word
  // does not list is in no record made from it.
  std::uint32_t tokens = 0;
  std::optional<std::uint32_t> tokens_read_at;
  const auto holds = [&](std::uint32_t token) {
    if (note && !((*note >> NOTE_TOKENS_SHIFT) & token)) return false;
    if (tokens_read_at != rec.edits()) {
      tokens = _scan_pipeline_tokens(rec.get());
      tokens_read_at = rec.edits();
    }
    return (tokens & token) != 0;
  };
  const auto by_word = [&] { return note && !rec.changed(); };
  const auto may_name = [&](std::uint32_t step, std::uint32_t token) {
    return may(step) && (by_word() || holds(token));
  };
  if (may_name(S_QUALITY_ROLLS, T_QUALITY_ROLL)) _resolve_quality_rolls_in(rec);
  if (may_name(S_SKILL_NAMES, T_SKILL_NAME)) _inject_pending_skill_names_in(rec);
  if (may(S_MUTANT_GRANT)) _inject_mutant_grant_tier_in(rec, state);
  if (may_name(S_TALISMAN_NAMES, T_TALISMAN_NAME)) _inject_pending_talisman_names_in(rec);
  bool high_sect = false, alliance = false;
  if (by_word()) {
    high_sect = *note & S_HIGH_SECT;
    alliance = *note & S_ALLIANCE;
  } else {
    high_sect = holds(T_HIGH_SECT_NAME);
    alliance = holds(T_ALLIANCE_NAMES);
  }
  _inject_pending_high_sect_name_in(rec, state, high_sect);
  _inject_pending_alliance_names_in(rec, state, alliance);
  if (demon_trial_lane) _inject_daoist_ward_trial_choice_in(rec, state);
  if (may_name(S_PILL_NAMES, T_PILL_NAME)) _inject_pending_pill_names_in(rec);
}

// --- step 1

Json TextPipeline::_roll_text_variants(const Json& event) {
  PipelineRecord rec(event);
  _roll_text_variants_in(rec);
  return rec.take();
}

void TextPipeline::_roll_text_variants_in(PipelineRecord& rec) {
  const Json& event = rec.get();
  if (!event.is_object()) return;

  const Json* by_tag = json::find(event, "text_by_tag");
  if (non_empty_record(by_tag)) {
    const std::string tag = json::get_string(*by_tag, "tag");
    if (!tag.empty() && _s._game.has_tag(tag)) {
      const Json source = *by_tag;
      Json& out = rec.edit();
      take_key(out, source, "text");
      take_key(out, source, "result_text");
      out.erase("text_by_tag");
      return;
    }
  }

  const Json* by_realm = json::find(event, "text_by_realm");
  if (non_empty_record(by_realm)) {
    const std::int64_t min_realm = json::get_int(*by_realm, "min_realm");
    if (min_realm > 0 && _s._game.get_realm_index() >= min_realm) {
      const Json source = *by_realm;
      Json& out = rec.edit();
      take_key(out, source, "text");
      take_key(out, source, "result_text");
      if (const Json* fail = json::find(source, "fail_result_text")) {
        auto it = out.find("choices");
        if (it != out.end() && it->is_array()) {
          for (Json& option : *it) {
            if (!option.is_object() || !option.contains("fail_result_texts")) continue;
            option.erase("fail_result_texts");
            option["fail_result_text"] = *fail;
          }
        }
      }
      out.erase("text_by_realm");
      return;
    }
  }

  const Json* sets = json::find(event, "variant_sets");
  if (non_empty_list(sets)) {
    const int index = TextVariantRng::roll_index(size_of(*sets));
    const Json entry = (*sets)[static_cast<std::size_t>(index)].is_object()
                           ? (*sets)[static_cast<std::size_t>(index)]
                           : Json::object();
    Json& out = rec.edit();
    const Json* text = json::find(entry, "text");
    out["text"] = text ? *text : Json(json::get_string(out, "text"));
    const Json* result = json::find(entry, "result_text");
    out["result_text"] = result ? *result : Json(json::get_string(out, "result_text"));
    out.erase("variant_sets");
    return;
  }

  const Json* variants = json::find(event, "text_variants");
  if (non_empty_list(variants)) {
    const int index = TextVariantRng::roll_index(size_of(*variants));
    const auto made = [&](Json& out) {
      out["text"] = json::loose_text((*variants)[static_cast<std::size_t>(index)]);
      out.erase("text_variants");
    };
    std::uint32_t* note = rec.unchanged_given() ? EventPool::shared_record_note(rec.unchanged_given()) : nullptr;
    if (!note || rec.kept_note()) {
      made(rec.edit());
      return;
    }
    // The word is read before a bit is set in it: it would stand for the whole word.
    if (*note == 0) *note = _pipeline_steps_for(event);
    std::vector<std::unique_ptr<KeptVariant>>& kept = kept_variants()[note];
    if (!(*note & S_VARIANTS_KEPT)) {
      kept.clear();  // made for a content routed before this one
      *note |= S_VARIANTS_KEPT;
    }
    if (kept.size() < variants->size()) kept.resize(variants->size());
    std::unique_ptr<KeptVariant>& variant = kept[static_cast<std::size_t>(index)];
    if (!variant) {
      variant = std::make_unique<KeptVariant>();
      variant->record = event;
      made(variant->record);
    }
    rec.rebase(variant->record, variant->note);
  }
}

// --- step 2

bool TextPipeline::choice_requirement_met(const GameState& game, const Json& choice, double combat_scale,
                                          double fortune_scale) {
  const Json* require = json::find(choice, "require");
  if (!require || !require->is_object()) return true;
  const Json* named = json::find(*require, "stat");
  if (!named) return true;
  // A stat named by a text is read in place; a number or a flag by its JSON text.
  const std::string spelled = named->is_string() ? std::string() : json::loose_text(*named);
  const std::string_view stat = named->is_string() ? std::string_view(named->get_ref<const std::string&>()) : spelled;
  if (stat.empty()) return true;
  const std::int64_t gte = json::get_int(*require, "gte");
  const std::int64_t value = game.get_stat(stat);
  if (stat == "combat_power" && combat_scale != 1.0)
    return value >= round_half_away(static_cast<double>(gte) * combat_scale);
  if (stat == "fortune" && fortune_scale != 1.0)
    return value >= round_half_away(static_cast<double>(gte) * fortune_scale);
  return value >= gte;
}

Json TextPipeline::_filter_require_gated_choices(const Json& event) {
  PipelineRecord rec(event);
  _filter_require_gated_choices_in(rec);
  return rec.take();
}

void TextPipeline::_filter_require_gated_choices_in(PipelineRecord& rec) {
  const Json& event = rec.get();
  const Json* choices = json::find(event, "choices");
  if (!non_empty_list(choices) || std::none_of(choices->begin(), choices->end(), option_has_gate)) return;

  const std::string_view stage = json::get_text(event, "stage");
  const double combat_scale = NumericModel::get_combat_scale_for_stage(stage);
  const double fortune_scale = NumericModel::get_fortune_check_divisor(stage);

  std::vector<bool> keep;
  keep.reserve(choices->size());
  std::size_t dropped = 0;
  for (const Json& option : *choices) {
    bool kept = true;
    if (option.is_object()) {
      if (!choice_requirement_met(_s._game, option, combat_scale, fortune_scale)) {
        kept = false;
      } else if (const Json* wanted = json::find(option, "require_possession");
                 wanted && !_s._game.has_possession_named(json::loose_text(*wanted))) {
        kept = false;
      } else if (const Json* tags = json::find(option, "requires_tags_visible")) {
        // An empty list names no tag the character could hold.
        kept = tags->is_array() && std::any_of(tags->begin(), tags->end(), [&](const Json& t) {
                 return t.is_string() && _s._game.has_tag(t.get_ref<const std::string&>());
               });
      }
    }
    keep.push_back(kept);
    if (!kept) ++dropped;
  }
  // All failing: the card shows them all and the settlement resolves the fail mode.
  if (dropped == 0 || dropped == choices->size()) return;

  Json& out = rec.edit();
  Json kept_options = Json::array();
  Json& all = out["choices"];
  for (std::size_t i = 0; i < all.size(); ++i)
    if (keep[i]) kept_options.push_back(std::move(all[i]));
  all = std::move(kept_options);
}

// --- step 3

Json TextPipeline::_sample_choice_pool(const Json& event) {
  PipelineRecord rec(event);
  _sample_choice_pool_in(rec);
  return rec.take();
}

void TextPipeline::_sample_choice_pool_in(PipelineRecord& rec) {
  const Json& event = rec.get();
  const std::int64_t n = json::get_int(event, "choice_count");
  if (n <= 0) return;

  // Options of an unexpected shape are passed over.
  if (const Json* choices = json::find(event, "choices"); !choices || !choices->is_array()) return;
  Json& out = rec.edit();
  Json options = std::move(out["choices"]);
  std::vector<Json> first, any, last, candidates;
  for (Json& option : options) {
    if (option.is_object() && json::get_bool(option, "always")) {
      const std::string pin = json::get_string(option, "pin", "last");
      if (pin == "first")
        first.push_back(std::move(option));
      else if (pin == "any")
        any.push_back(std::move(option));
      else
        last.push_back(std::move(option));
    } else {
      candidates.push_back(std::move(option));
    }
  }

  const std::int64_t wanted = std::max<std::int64_t>(0, n - static_cast<std::int64_t>(any.size()));
  const std::size_t k = static_cast<std::size_t>(std::min<std::int64_t>(wanted, candidates.size()));
  std::vector<Json> middle;
  middle.reserve(k + any.size());
  for (std::size_t i = 0; i < k; ++i) {
    const int j = TextVariantRng::roll_index(static_cast<int>(candidates.size()));
    middle.push_back(std::move(candidates[static_cast<std::size_t>(j)]));
    candidates.erase(candidates.begin() + j);
  }
  for (Json& option : any) middle.push_back(std::move(option));
  for (std::size_t i = middle.size(); i-- > 1;) {
    const int j = TextVariantRng::roll_index(static_cast<int>(i + 1));
    std::swap(middle[i], middle[static_cast<std::size_t>(j)]);
  }

  Json shown = Json::array();
  for (Json& option : first) shown.push_back(std::move(option));
  for (Json& option : middle) shown.push_back(std::move(option));
  for (Json& option : last) shown.push_back(std::move(option));
  out["choices"] = std::move(shown);
  out.erase("choice_count");
}

// --- step 4

Json TextPipeline::_roll_choice_text_variants(const Json& event) {
  PipelineRecord rec(event);
  _roll_choice_text_variants_in(rec);
  return rec.take();
}

void TextPipeline::_roll_choice_text_variants_in(PipelineRecord& rec) {
  const Json& choices = json::array_ref(rec.get(), "choices");
  const auto has_variants = [](const Json& option) {
    return non_empty_list(json::find(option, "choice_text_variants"));
  };
  if (std::none_of(choices.begin(), choices.end(), has_variants)) return;

  for (Json& option : rec.edit()["choices"]) {
    if (!has_variants(option)) continue;
    const Json& variants = option["choice_text_variants"];
    const int index = TextVariantRng::roll_index(size_of(variants));
    option["text"] = json::loose_text(variants[static_cast<std::size_t>(index)]);
    option.erase("choice_text_variants");
  }
}

// --- step 7

bool PipelineTokenScans::_effect_has_quality_roll(const Json& effect) {
  const Json* roll = json::find(effect, "quality_roll");
  return roll && roll->is_array();
}

bool PipelineTokenScans::_has_pending_quality_roll(const Json& event) {
  const auto any_in = [](const Json& effects) {
    return effects.is_array() && std::any_of(effects.begin(), effects.end(), _effect_has_quality_roll);
  };
  if (any_in(json::array_ref(event, "effects"))) return true;
  for (const Json& option : json::array_ref(event, "choices"))
    if (any_in(json::array_ref(option, "effects")) || any_in(json::array_ref(option, "fail_effects")))
      return true;
  return false;
}

bool PipelineTokenScans::_resolve_quality_roll_in(Json& effect) {
  if (!_effect_has_quality_roll(effect)) return false;
  const Json& roll = effect["quality_roll"];
  // An empty list keeps the effect's own rarity, and the key stays.
  if (roll.empty()) return false;
  const std::size_t index = global_rng().next_u32() % roll.size();
  effect["rarity"] = json::loose_text(roll[index]);
  effect.erase("quality_roll");
  return true;
}

Json TextPipeline::_resolve_quality_rolls(const Json& event) {
  PipelineRecord rec(event);
  _resolve_quality_rolls_in(rec);
  return rec.take();
}

void TextPipeline::_resolve_quality_rolls_in(PipelineRecord& rec) {
  if (!_has_pending_quality_roll(rec.get())) return;
  // Only empty lists: nothing rolls and the record stays as given.
  const auto rolls_in = [](const Json& effects) {
    return effects.is_array() && std::any_of(effects.begin(), effects.end(), [](const Json& e) {
             return _effect_has_quality_roll(e) && !e["quality_roll"].empty();
           });
  };
  bool any = rolls_in(json::array_ref(rec.get(), "effects"));
  for (const Json& option : json::array_ref(rec.get(), "choices"))
    any = any || rolls_in(json::array_ref(option, "effects")) || rolls_in(json::array_ref(option, "fail_effects"));
  if (!any) return;

  Json& out = rec.edit();
  const auto roll_all = [](Json& effects) {
    if (!effects.is_array()) return;
    for (Json& effect : effects) _resolve_quality_roll_in(effect);
  };
  if (auto it = out.find("effects"); it != out.end()) roll_all(*it);
  if (auto it = out.find("choices"); it != out.end() && it->is_array()) {
    for (Json& option : *it) {
      if (!option.is_object()) continue;
      if (auto e = option.find("effects"); e != option.end()) roll_all(*e);
      if (auto e = option.find("fail_effects"); e != option.end()) roll_all(*e);
    }
  }
}

}  // namespace xianlu
