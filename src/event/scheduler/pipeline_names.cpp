// The name steps of the text pipeline: the sect and its skill, fresh skills,
// the mutant grant tier, talismans, the courting great sect, the alliance,
// the Daoist ward option and pills. Names go into the effects and the texts
// of the same card, so what a card says is what it gives.

#include <algorithm>

#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "data/name_forge.h"
#include "data/pill_definitions.h"
#include "data/sect_name_generator.h"
#include "data/skill_archetypes.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/text_pipeline.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr const char* SKILL_NAME_TOKEN = "{skill_name}";
// The theme token starts no step by itself: it is filled along with a skill name, in the fields
// that _apply_skill_placeholders goes through.
constexpr const char* SKILL_THEME_TOKEN = "{skill_theme}";
constexpr const char* SECT_NAME_TOKEN = "{sect_name}";
constexpr const char* TALISMAN_NAME_TOKEN = "{talisman_name}";
// Its length is also the floor below which scan_text_tokens skips a text, so a shorter token added
// to that scan would need a new floor.
constexpr const char* PILL_NAME_TOKEN = "{pill_name}";

constexpr const char* WARD_OPTION_ID = "burn_ward_trial";
constexpr const char* WARD_OPTION_TEXT = "焚符镇心：烧一道镇符";
constexpr const char* WARD_RESULT_TEXT = "镇符在指间化作一缕青烟，心底那道声音被烫了一下似的，缩回了暗处。";
constexpr const char* WARD_FAIL_TEXT = "符灰散落，拼不出半道纹路——那声音又慢慢凑回了耳边。";

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// Whether the record's text field reads exactly `expected`; copies nothing,
// since these tests run over every effect of every card.
bool text_is(const Json& record, const char* key, std::string_view expected) {
  const Json* v = json::find(record, key);
  return v && v->is_string() && v->get_ref<const std::string&>() == expected;
}

bool is_gain(const Json& effect) { return text_is(effect, "type", "possession_gain"); }

// A talisman gain is pending only while its name is still the bare token. Writing the name ends
// that, so a second pass finds nothing to do.
bool is_pending_talisman_gain(const Json& effect) {
  return is_gain(effect) && text_is(effect, "name", TALISMAN_NAME_TOKEN);
}

// Replaces the token in one text field of the record, when it holds text.
void replace_in_text(Json& record, const char* key, std::string_view token, const std::string& value) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return;
  // `s` refers into the very field that is overwritten, so the new text has to be complete before
  // the assignment; do not use `s` after it.
  const std::string& s = it->get_ref<const std::string&>();
  if (s.find(token) != std::string::npos) *it = text::replace_all(s, token, value);
}

// The same for a field that holds a text or a list of texts.
void replace_in_texts(Json& record, const char* key, std::string_view token, const std::string& value) {
  auto it = record.find(key);
  if (it == record.end()) return;
  if (it->is_string()) {
    replace_in_text(record, key, token, value);
  } else if (it->is_array()) {
    // Goes one level deep: texts inside the list are filled, and nested lists or records are left
    // alone.
    for (Json& entry : *it)
      if (entry.is_string() && entry.get_ref<const std::string&>().find(token) != std::string::npos)
        entry = text::replace_all(entry.get<std::string>(), token, value);
  }
}

// Looks at the same two shapes that replace_in_texts writes, a text or a list of texts, so a yes
// here means there is something to replace there.
bool text_field_has(const Json& record, const char* key, std::string_view token) {
  const Json* v = json::find(record, key);
  if (!v) return false;
  if (v->is_string()) return v->get_ref<const std::string&>().find(token) != std::string::npos;
  if (v->is_array())
    return std::any_of(v->begin(), v->end(), [&](const Json& e) {
      return e.is_string() && e.get_ref<const std::string&>().find(token) != std::string::npos;
    });
  return false;
}

// Whether any text value anywhere in the record holds the token (keys aside).
bool any_text_holds(const Json& node, std::string_view token) {
  if (node.is_string()) return node.get_ref<const std::string&>().find(token) != std::string::npos;
  if (node.is_object() || node.is_array()) {
    for (const Json& child : node)
      if (any_text_holds(child, token)) return true;
  }
  return false;
}

// Writes along the same walk that any_text_holds reads. Values change in place and no container
// grows or shrinks, so the loop over the children stays valid.
void replace_everywhere(Json& node, std::string_view token, const std::string& value) {
  if (node.is_string()) {
    const std::string& s = node.get_ref<const std::string&>();
    if (s.find(token) != std::string::npos) node = text::replace_all(s, token, value);
  } else if (node.is_object() || node.is_array()) {
    for (Json& child : node) replace_everywhere(child, token, value);
  }
}

// Never returns null: a stage that is empty or unknown falls through to the mortal record, and the
// ward step dereferences the result without a test. The pointer leads into `state` and must not
// outlive it.
Json* realm_record_for_stage(EventState& state, std::string_view stage) {
  if (stage == "qi") return &state.qi_state;
  if (stage == "foundation") return &state.fd_state;
  if (stage == "golden_core") return &state.gc_state;
  if (stage == "nascent_soul") return &state.ys_state;
  if (stage == "spirit_transformation") return &state.st_state;
  return &state.mortal_state;
}

}  // namespace

// --- step 5

Json TextPipeline::_inject_sect_names(const Json& event, const Json& qi_state) {
  // Runs the step by itself on one event. The record puts off its copy until edit() is called, so
  // an event the step does not touch passes through unchanged.
  PipelineRecord rec(event);
  _inject_sect_names_in(rec, qi_state);
  return rec.take();
}

namespace {

// Unlike text_field_has, this ignores lists, because the sect step fills plain texts only.
bool text_holds(const Json& record, const char* key, std::string_view token) {
  const Json* v = json::find(record, key);
  return v && v->is_string() && v->get_ref<const std::string&>().find(token) != std::string::npos;
}

}  // namespace

// Most sect cards name neither the sect nor its skill, and then the record is not copied.
bool PipelineTokenScans::_sect_step_writes(const Json& event) {
  // The fields tested here must match those that _inject_sect_names_in writes. A field added there
  // but not here would keep its token on a card where nothing else calls for the step.
  const auto names_any = [](const Json& record, const char* key) {
    return text_holds(record, key, SECT_NAME_TOKEN) || text_holds(record, key, SKILL_NAME_TOKEN);
  };
  if (names_any(event, "title") || names_any(event, "text")) return true;
  const Json* choices = json::find(event, "choices");
  if (!choices || !choices->is_array()) return false;
  for (const Json& option : *choices) {
    if (!option.is_object()) continue;
    if (names_any(option, "text") || names_any(option, "result_text")) return true;
    const Json* effects = json::find(option, "effects");
    if (!effects || !effects->is_array()) continue;
    for (const Json& effect : *effects)
      if (is_gain(effect) && text_is(effect, "name", SKILL_NAME_TOKEN)) return true;
  }
  return false;
}

// `writes` carries the answer of an earlier scan; without it the scan runs here. A false skips the
// step outright, so the answer must be about the record as it now stands.
void TextPipeline::_inject_sect_names_in(PipelineRecord& rec, const Json& qi_state, std::optional<bool> writes) {
  if (!rec.get().is_object() || !(writes ? *writes : _sect_step_writes(rec.get()))) return;
  const std::string sect = json::get_string(qi_state, "sect_name");
  const std::string skill = json::get_string(qi_state, "skill_name");
  const std::string rarity = json::get_string(qi_state, "skill_rarity", "white");
  Json& out = rec.edit();
  for (const char* key : {"title", "text"}) {
    replace_in_text(out, key, SECT_NAME_TOKEN, sect);
    replace_in_text(out, key, SKILL_NAME_TOKEN, skill);
  }
  auto choices = out.find("choices");
  // The title and the text are already filled by now, so a card without options loses nothing by
  // leaving here.
  if (choices == out.end() || !choices->is_array()) return;
  for (Json& option : *choices) {
    if (!option.is_object()) continue;
    for (const char* key : {"text", "result_text"}) {
      replace_in_text(option, key, SECT_NAME_TOKEN, sect);
      replace_in_text(option, key, SKILL_NAME_TOKEN, skill);
    }
    auto effects = option.find("effects");
    if (effects == option.end() || !effects->is_array()) continue;
    for (Json& effect : *effects) {
      // The gain takes both the name and the rarity stored for the sect's skill, whatever rarity
      // the effect had. After that it no longer counts as pending, so the fresh-skill step will
      // not rename it. Gains under the fresh-skill placeholder are left for that step.
      if (!is_gain(effect) || !text_is(effect, "name", SKILL_NAME_TOKEN)) continue;
      effect["name"] = skill;
      effect["rarity"] = rarity;
    }
  }
}

// --- step 8

bool PipelineTokenScans::_is_pending_skill_gain_name(std::string_view name) {
  // Both spellings mark a gain that still needs a name. The sect step fills the first of them
  // only, so a gain with the second always waits for a fresh skill.
  return name == SKILL_NAME_TOKEN || name == EventSchedulerTables::FRESH_SKILL_NAME_PLACEHOLDER;
}

namespace {
bool is_pending_skill_gain(const Json& effect) {
  if (!is_gain(effect)) return false;
  const Json* name = json::find(effect, "name");
  return name && name->is_string() && EventScheduler::_is_pending_skill_gain_name(name->get_ref<const std::string&>());
}
}  // namespace

bool PipelineTokenScans::_effects_have_pending_gain(const Json& effects) {
  return effects.is_array() && std::any_of(effects.begin(), effects.end(), is_pending_skill_gain);
}

// A pending gain starts the naming, not a token in a text: a card that mentions the token but
// grants no such skill is left as it is.
bool PipelineTokenScans::_has_pending_skill_name(const Json& event) {
  if (_effects_have_pending_gain(json::array_ref(event, "effects"))) return true;
  const Json& choices = json::array_ref(event, "choices");
  return std::any_of(choices.begin(), choices.end(),
                     [](const Json& o) { return _effects_have_pending_gain(json::array_ref(o, "effects")); });
}

// The flag counts only on a gain that is still pending; one that already has its name does not
// turn the card to demonic names.
bool PipelineTokenScans::_effects_have_demon_named_gain(const Json& effects) {
  return effects.is_array() && std::any_of(effects.begin(), effects.end(), [](const Json& e) {
           return is_pending_skill_gain(e) && json::get_bool(e, "demon_named");
         });
}

bool PipelineTokenScans::_has_demon_named_gain(const Json& event) {
  if (_effects_have_demon_named_gain(json::array_ref(event, "effects"))) return true;
  const Json& choices = json::array_ref(event, "choices");
  return std::any_of(choices.begin(), choices.end(),
                     [](const Json& o) { return _effects_have_demon_named_gain(json::array_ref(o, "effects")); });
}

// An empty answer means that no gain is pending. A pending gain without a rarity answers "white"
// instead, so the caller can tell the two apart and go on to the next option.
std::string PipelineTokenScans::_first_pending_rarity_in(const Json& effects) {
  if (!effects.is_array()) return "";
  for (const Json& effect : effects) {
    if (!is_pending_skill_gain(effect)) continue;
    const std::string rarity = json::get_string(effect, "rarity");
    return rarity.empty() ? std::string("white") : rarity;
  }
  return "";
}

// Options are asked before the card's own effects, and the first pending gain decides. With no
// gain in option one, a blue one in option two and a purple one on the card itself, the answer is
// blue.
std::string PipelineTokenScans::_first_pending_skill_rarity(const Json& event) {
  for (const Json& option : json::array_ref(event, "choices")) {
    std::string rarity = _first_pending_rarity_in(json::array_ref(option, "effects"));
    if (!rarity.empty()) return rarity;
  }
  std::string rarity = _first_pending_rarity_in(json::array_ref(event, "effects"));
  return rarity.empty() ? std::string("white") : rarity;
}

std::vector<std::string> TextPipeline::_held_skill_names() const {
  std::vector<std::string> names;
  for (const Json& skill : _s._game.get_skills()) names.push_back(json::get_string(skill, "name"));
  return names;
}

// Rolls once and then up to eight times more while the result is already used. After that a repeat
// is accepted, so the loop ends even when a rarity has fewer archetypes than the card has gains.
std::string TextPipeline::_roll_distinct_archetype(std::string_view rarity, const std::vector<std::string>& used) {
  std::string archetype = SkillDefinitions::roll_archetype(rarity);
  for (int i = 0; i < 8 && contains(used, archetype); ++i) archetype = SkillDefinitions::roll_archetype(rarity);
  return archetype;
}

// Renames pending gains and leaves other effects alone. An empty archetype keeps whatever the gain
// already had.
void PipelineTokenScans::_replace_pending_gains(Json& effects, const std::string& skill_name,
                                            const std::string& archetype) {
  if (!effects.is_array()) return;
  for (Json& effect : effects) {
    if (!is_pending_skill_gain(effect)) continue;
    effect["name"] = skill_name;
    if (!archetype.empty()) effect["archetype"] = archetype;
  }
}

std::string PipelineTokenScans::_apply_skill_placeholders(const std::string& text, const std::string& skill_name,
                                                      const std::string& archetype) {
  // Every token opens with a brace, so a text without one is returned before any replacing.
  if (text.find('{') == std::string::npos) return text;
  std::string out = text::replace_all(text, SKILL_NAME_TOKEN, skill_name);
  out = text::replace_all(out, EventSchedulerTables::FRESH_SKILL_NAME_PLACEHOLDER, skill_name);
  if (out.find(SKILL_THEME_TOKEN) != std::string::npos)
    out = text::replace_all(out, SKILL_THEME_TOKEN, SkillDefinitions::get_archetype_theme(archetype));
  return out;
}

// Takes a field of any shape: a text is filled, a list is filled entry by entry, and anything else
// comes back unchanged. That is why apply_skill_fields can pass "result_text" and "result_texts"
// alike.
Json PipelineTokenScans::_apply_skill_placeholders_array(const Json& value, const std::string& skill_name,
                                                     const std::string& archetype) {
  if (value.is_string()) return _apply_skill_placeholders(value.get<std::string>(), skill_name, archetype);
  if (!value.is_array()) return value;
  Json out = Json::array();
  for (const Json& entry : value)
    out.push_back(entry.is_string() ? Json(_apply_skill_placeholders(entry.get<std::string>(), skill_name, archetype))
                                    : entry);
  return out;
}

namespace {
void apply_skill_fields(Json& record, const std::initializer_list<const char*> keys, const std::string& name,
                        const std::string& archetype) {
  for (const char* key : keys) {
    auto it = record.find(key);
    if (it == record.end()) continue;
    *it = EventScheduler::_apply_skill_placeholders_array(*it, name, archetype);
  }
}
}  // namespace

Json TextPipeline::_inject_pending_skill_names(const Json& event, EventState&) {
  PipelineRecord rec(event);
  _inject_pending_skill_names_in(rec);
  return rec.take();
}

void TextPipeline::_inject_pending_skill_names_in(PipelineRecord& rec) {
  if (!_has_pending_skill_name(rec.get())) return;
  Json& out = rec.edit();
  // The list starts with the skills already held, and the pickers get it as the names to avoid.
  std::vector<std::string> used = _held_skill_names();
  const bool demon_path = _s._game.is_demon_path_active();
  // Only the main text chooses the mode. A token in the title or in an option's text alone still
  // leads to one skill per option.
  const std::string card_text = json::get_string(out, "text");

  if (text::contains(card_text, SKILL_NAME_TOKEN) || text::contains(card_text, FRESH_SKILL_NAME_PLACEHOLDER)) {
    // Shared mode: the card names one skill, so every option grants that one.
    const std::string rarity = _first_pending_skill_rarity(out);
    // A single pending gain marked "demon_named" is enough to make the shared name demonic for the
    // whole card, as is the demon path.
    const std::string name = (_has_demon_named_gain(out) || demon_path)
                                 ? _s._game.pick_fresh_demon_skill_name(rarity, used)
                                 : _s._game.pick_fresh_skill_name(rarity, used, _s._game.get_talent_root_traits());
    // The rolled archetype is a fallback: if the name itself points to an archetype, that one
    // wins, so the name and the skill agree.
    std::string archetype = SkillDefinitions::roll_archetype(rarity);
    if (std::string routed = SkillDefinitions::route_archetype_for_name(name); !routed.empty()) archetype = routed;

    if (auto it = out.find("effects"); it != out.end()) _replace_pending_gains(*it, name, archetype);
    apply_skill_fields(out, {"title", "text", "result_text", "result_texts"}, name, archetype);
    if (auto choices = out.find("choices"); choices != out.end() && choices->is_array()) {
      for (Json& option : *choices) {
        if (!option.is_object()) continue;
        if (auto it = option.find("effects"); it != option.end()) _replace_pending_gains(*it, name, archetype);
        apply_skill_fields(option, {"text", "result_text", "result_texts"}, name, archetype);
      }
    }
    // The modes exclude each other: all pending gains of the options have just been named, and the
    // part below would find none.
    return;
  }

  // Per-option mode: each option offers a skill of its own, no two alike.
  std::vector<std::string> used_archetypes;
  auto choices = out.find("choices");
  if (choices == out.end() || !choices->is_array()) return;
  for (Json& option : *choices) {
    if (!option.is_object()) continue;
    auto effects = option.find("effects");
    if (effects == option.end() || !effects->is_array()) continue;
    // An option's texts can show one name, so with several pending gains the last one is used:
    // gains named A and then B leave B in the text.
    std::string last_name, last_archetype;
    bool named = false;
    for (Json& gain : *effects) {
      if (!is_pending_skill_gain(gain)) continue;
      const std::string rarity = [&] {
        std::string r = json::get_string(gain, "rarity");
        return r.empty() ? std::string("white") : r;
      }();
      // The demon mark is read gain by gain here, so one option can offer a demonic skill beside
      // an ordinary one.
      const std::string name = (json::get_bool(gain, "demon_named") || demon_path)
                                   ? _s._game.pick_fresh_demon_skill_name(rarity, used)
                                   : _s._game.pick_fresh_skill_name(rarity, used, _s._game.get_talent_root_traits());
      gain["name"] = name;
      // Added at once, so that the next gain, in this option or a later one, is picked with this
      // name already taken.
      used.push_back(name);
      std::string archetype = _roll_distinct_archetype(rarity, used_archetypes);
      // The archetype the name points to is taken only while no earlier gain has it; otherwise the
      // rolled one stays, which keeps the options apart.
      if (std::string routed = SkillDefinitions::route_archetype_for_name(name);
          !routed.empty() && !contains(used_archetypes, routed))
        archetype = routed;
      gain["archetype"] = archetype;
      used_archetypes.push_back(archetype);
      last_name = name;
      last_archetype = archetype;
      named = true;
    }
    // An option in which nothing was named keeps its texts as they are, since there is no name to
    // put in them.
    if (named) apply_skill_fields(option, {"text", "result_text", "result_texts"}, last_name, last_archetype);
  }
}

// --- step 9

Json TextPipeline::_inject_mutant_grant_tier(const Json& event, EventState& state) {
  PipelineRecord rec(event);
  _inject_mutant_grant_tier_in(rec, state);
  return rec.take();
}

// Raises one particular card for members of a purple or orange sect; any other card or tier leaves
// before the copy. No token marks the work as done, so the step must run once per card: a second
// pass would turn a delta of 3 into 12 instead of 6.
void TextPipeline::_inject_mutant_grant_tier_in(PipelineRecord& rec, const EventState& state) {
  if (json::get_text(rec.get(), "id") != MUTANT_GRANT_EVENT_ID) return;
  const std::string tier = json::get_string(state.qi_state, "sect_tier");
  if (tier != "purple" && tier != "orange") return;
  Json& out = rec.edit();
  auto choices = out.find("choices");
  if (choices == out.end() || !choices->is_array()) return;
  for (Json& option : *choices) {
    if (!option.is_object()) continue;
    auto effects = option.find("effects");
    if (effects == option.end() || !effects->is_array()) continue;
    for (Json& effect : *effects) {
      if (!effect.is_object()) continue;
      const std::string type = json::get_string(effect, "type");
      // Only blue gains rise; white ones stay white and purple ones stay purple.
      if (type == "possession_gain" && json::get_string(effect, "rarity") == "blue") {
        effect["rarity"] = "purple";
      } else if (type == "stat_delta") {
        // `delta` refers to the value that is about to be replaced, so the number is taken out
        // first. Whole numbers stay whole and the sign is kept: 3 becomes 6, -5 becomes -10, 1.5
        // becomes 3.0. A delta that is not a number is left alone.
        const Json& delta = effect["delta"];
        if (delta.is_number_integer())
          effect["delta"] = delta.get<std::int64_t>() * 2;
        else if (delta.is_number())
          effect["delta"] = delta.get<double>() * 2.0;
      }
    }
  }
}

// --- step 10

bool PipelineTokenScans::_effects_have_pending_talisman_gain(const Json& effects) {
  return effects.is_array() && std::any_of(effects.begin(), effects.end(), is_pending_talisman_gain);
}

// Looks in the options alone, in their effects and fail effects. A yes therefore proves that
// "choices" is there, and the naming step indexes it without a test of its own.
bool PipelineTokenScans::_has_pending_talisman_name(const Json& event) {
  const Json& choices = json::array_ref(event, "choices");
  return std::any_of(choices.begin(), choices.end(), [](const Json& o) {
    return _effects_have_pending_talisman_gain(json::array_ref(o, "effects")) ||
           _effects_have_pending_talisman_gain(json::array_ref(o, "fail_effects"));
  });
}

// The first role found on a pending gain speaks for the whole option, effects before fail effects.
// A gain without a role is passed over, so a later one can still supply it.
std::string PipelineTokenScans::_choice_talisman_role(const Json& option) {
  for (const char* key : {"effects", "fail_effects"})
    for (const Json& effect : json::array_ref(option, key)) {
      if (!is_pending_talisman_gain(effect)) continue;
      std::string role = json::get_string(effect, "talisman_role");
      if (!role.empty()) return role;
    }
  return "";
}

std::vector<std::string> TextPipeline::_held_talisman_names() const {
  std::vector<std::string> names;
  for (const Json& p : _s._game.get_possessions())
    if (json::get_string(p, "content_type") == "talismans") names.push_back(json::get_string(p, "name"));
  return names;
}

Json TextPipeline::_inject_pending_talisman_names(const Json& event, EventState&) {
  PipelineRecord rec(event);
  _inject_pending_talisman_names_in(rec);
  return rec.take();
}

void TextPipeline::_inject_pending_talisman_names_in(PipelineRecord& rec) {
  if (!_has_pending_talisman_name(rec.get())) return;
  Json& out = rec.edit();
  std::vector<std::string> used = _held_talisman_names();
  const bool demon_path = _s._game.is_demon_path_active();
  for (Json& option : out["choices"]) {
    if (!option.is_object()) continue;
    // The role has to be read before the loop, which erases "talisman_role" from the gains as it
    // names them.
    const std::string role = _choice_talisman_role(option);
    std::string name;
    bool drawn = false;
    for (const char* key : {"effects", "fail_effects"}) {
      auto effects = option.find(key);
      if (effects == option.end() || !effects->is_array()) continue;
      for (Json& gain : *effects) {
        if (!is_pending_talisman_gain(gain)) continue;
        // The first pending gain sets the rarity the name is drawn by. If it is blue and the one
        // in the fail effects is purple, both get the name drawn for blue.
        if (!drawn) {
          // One name per option: a gain in the fail effects is the same talisman.
          std::string rarity = json::get_string(gain, "rarity");
          if (rarity.empty()) rarity = "purple";
          if (!role.empty()) name = _s._game.pick_fresh_talisman_name_with_role(rarity, role, used);
          // Reached without a role, or when the draw by role came back empty: any fresh name of
          // the rarity will do.
          if (name.empty()) name = _s._game.pick_fresh_talisman_name(rarity, used);
          used.push_back(name);
          // A forged name may take the place of the drawn one, but not when a role was asked for
          // and not on the demon path. An empty forged name keeps the drawn one.
          if (role.empty() && !demon_path && NameForge::should_mix()) {
            std::string forged = NameForge::forge_talisman_name(rarity, used);
            if (!forged.empty()) name = forged;
          }
          drawn = true;
        }
        gain["name"] = name;
        gain.erase("talisman_role");
      }
    }
    // Without a pending gain, or if the draw gave nothing, the option's texts keep their token
    // instead of getting an empty name.
    if (name.empty()) continue;
    for (const char* key : {"text", "result_text", "result_texts", "fail_result_texts"})
      replace_in_texts(option, key, TALISMAN_NAME_TOKEN, name);
  }
}

// --- step 11

Json TextPipeline::_inject_pending_high_sect_name(const Json& event, EventState& state) {
  PipelineRecord rec(event);
  _inject_pending_high_sect_name_in(rec, state);
  return rec.take();
}

void PipelineTokenScans::_replace_high_sect_name(Json& node, const std::string& name) {
  replace_everywhere(node, EventSchedulerTables::HIGH_SECT_NAME_PLACEHOLDER, name);
}

namespace {

// Must hold every bit the scan can set. The scan stops as soon as it has found this much, so a bit
// left out here could be missed when the others turn up first.
constexpr std::uint32_t ALL_PIPELINE_TOKENS =
    T_SKILL_NAME | T_TALISMAN_NAME | T_PILL_NAME | T_HIGH_SECT_NAME | T_ALLIANCE_NAMES | T_QUALITY_ROLL;
constexpr std::string_view QUALITY_ROLL_KEY = "quality_roll";

// The token starting at `pos`, as its bit; 0 for any other brace.
std::uint32_t pipeline_token_at(std::string_view s, std::size_t pos) {
  // Two spellings share T_SKILL_NAME because one step fills them both.
  static constexpr std::pair<std::string_view, std::uint32_t> TOKENS[] = {
      {SKILL_NAME_TOKEN, T_SKILL_NAME},
      {EventSchedulerTables::FRESH_SKILL_NAME_PLACEHOLDER, T_SKILL_NAME},
      {TALISMAN_NAME_TOKEN, T_TALISMAN_NAME},
      {PILL_NAME_TOKEN, T_PILL_NAME},
      {EventSchedulerTables::HIGH_SECT_NAME_PLACEHOLDER, T_HIGH_SECT_NAME},
      {EventSchedulerTables::ALLIANCE_NAMES_PLACEHOLDER, T_ALLIANCE_NAMES},
  };
  // compare() cuts its range at the end of the text, so a token broken off there does not match
  // and nothing is read past the end.
  for (const auto& [token, bit] : TOKENS)
    if (s.compare(pos, token.size(), token) == 0) return bit;
  return 0;
}

// The tokens of one text. No token is shorter than "{pill_name}": a shorter
// text (an id, a kind, a rarity) holds none.
void scan_text_tokens(const std::string& s, std::uint32_t& found) {
  // The floor is 11 bytes, the length of "{pill_name}", so a text of 10 bytes is passed over
  // without a search.
  static constexpr std::size_t SHORTEST_TOKEN = std::string_view(PILL_NAME_TOKEN).size();
  if (s.size() < SHORTEST_TOKEN) return;
  // Goes on one character after each brace, so a text with several tokens reports them all, and in
  // "{{pill_name}" the second brace still matches.
  for (std::size_t brace = s.find('{'); brace != std::string::npos; brace = s.find('{', brace + 1))
    found |= pipeline_token_at(s, brace);
}

// Runs over every text of a changed card: the containers are read directly,
// without the generic iterators, and a text without "{" costs one memchr.
void scan_pipeline_tokens(const Json& node, std::uint32_t& found) {
  if (const std::string* s = node.get_ptr<const std::string*>()) {
    scan_text_tokens(*s, found);
  } else if (const Json::object_t* object = node.get_ptr<const Json::object_t*>()) {
    for (const auto& [key, child] : *object) {
      // Texts, the most of a card, are read here without a call of their own.
      if (const std::string* s = child.get_ptr<const std::string*>()) {
        scan_text_tokens(*s, found);
        if (found == ALL_PIPELINE_TOKENS) return;
        continue;
      }
      // Texts were dealt with above, so what is dropped here is numbers, booleans and nulls.
      if (child.is_primitive()) continue;
      // A quality roll is known by its key and not by a token, and only when it holds a list. The
      // list is still scanned for tokens inside it.
      if (child.is_array() && key == QUALITY_ROLL_KEY) found |= T_QUALITY_ROLL;
      scan_pipeline_tokens(child, found);
      if (found == ALL_PIPELINE_TOKENS) return;
    }
  } else if (const Json::array_t* array = node.get_ptr<const Json::array_t*>()) {
    for (const Json& child : *array) {
      scan_pipeline_tokens(child, found);
      if (found == ALL_PIPELINE_TOKENS) return;
    }
  }
}

}  // namespace

// Each bit says that its token stands somewhere below the node, not where or how often. The sect
// name and the skill theme have no bit, so a zero says nothing about them.
std::uint32_t PipelineTokenScans::_scan_pipeline_tokens(const Json& node) {
  std::uint32_t found = 0;
  scan_pipeline_tokens(node, found);
  return found;
}

void TextPipeline::_inject_pending_high_sect_name_in(PipelineRecord& rec, EventState& state,
                                                     std::optional<bool> has_token) {
  // Asked before anything is drawn, so a sect is chosen only once a card names it. `has_token`
  // passes on an earlier scan, and without it the whole record is searched.
  if (!(has_token ? *has_token : any_text_holds(rec.get(), HIGH_SECT_NAME_PLACEHOLDER))) return;
  std::string name = json::get_string(state.gc_state, "poach_sect_name");
  if (name.empty()) {
    name = SectNameGenerator::pick_name_by_tier("orange", json::get_string(state.qi_state, "sect_name"));
    // Nothing has been stored yet, so after a failed draw the card keeps its token and a later
    // card can draw again.
    if (name.empty()) return;
    // Drawn once: every later card of the life courts the character for the same sect.
    state.gc_state["poach_sect_name"] = name;
  }
  _replace_high_sect_name(rec.edit(), name);
}

// --- step 12

std::vector<std::string> TextPipeline::_roll_alliance_names(EventState& state) {
  // Names stored earlier are returned as they are, so the alliance keeps the same members from
  // card to card.
  const Json& stored = json::array_ref(state.ys_state, "sanxiu_alliance");
  if (!stored.empty()) return json::string_list(stored);
  const std::string high = json::get_string(state.gc_state, "poach_sect_name");
  const std::string own = json::get_string(state.qi_state, "sect_name");
  std::vector<std::string> found;
  // Makes at most 24 draws for three names and may end with fewer. The first member comes from the
  // orange tier and the rest from purple; since the tier is chosen anew on each draw, a rejected
  // orange name is followed by another orange draw.
  for (int attempt = 0; attempt < 24 && found.size() < 3; ++attempt) {
    const std::string name = SectNameGenerator::pick_name_by_tier(found.empty() ? "orange" : "purple", high);
    // Keeps out repeats, the sect that courts the character and the character's own sect, so the
    // alliance cannot include either of them.
    if (name.empty() || contains(found, name) || name == high || name == own) continue;
    if (SectNameGenerator::get_sect_alignment(name) == "demonic") continue;
    found.push_back(name);
  }
  Json list = Json::array();
  for (const std::string& n : found) list.push_back(n);
  // A short list is stored too: two names found stay two for later cards. An empty list reads as
  // nothing stored, so the next call draws again.
  state.ys_state["sanxiu_alliance"] = std::move(list);
  return found;
}

void PipelineTokenScans::_replace_alliance_names(Json& node, const std::string& text) {
  replace_everywhere(node, EventSchedulerTables::ALLIANCE_NAMES_PLACEHOLDER, text);
}

Json TextPipeline::_inject_pending_alliance_names(const Json& event, EventState& state) {
  PipelineRecord rec(event);
  _inject_pending_alliance_names_in(rec, state);
  return rec.take();
}

void TextPipeline::_inject_pending_alliance_names_in(PipelineRecord& rec, EventState& state,
                                                     std::optional<bool> has_token) {
  if (!(has_token ? *has_token : any_text_holds(rec.get(), ALLIANCE_NAMES_PLACEHOLDER))) return;
  const std::vector<std::string> names = _roll_alliance_names(state);
  // With no names the token stays, and the record is not opened for editing.
  if (names.empty()) return;
  // The names go in as one text: three members A, B and C fill a single token with "A、B、C".
  _replace_alliance_names(rec.edit(), text::join(names, "、"));
}

// --- step 13

Json TextPipeline::_origin_ledger(std::string_view ledger_key) const {
  // The reader is a hook that may be unset. The ledger is then empty, its counts read as zero, and
  // the ward option below is not offered.
  return origin_ledger_reader ? origin_ledger_reader(ledger_key) : Json::object();
}

Json TextPipeline::_inject_daoist_ward_trial_choice(const Json& event, EventState& state) {
  PipelineRecord rec(event);
  // The lane is tested here and not in the step itself, so a caller that uses the step directly
  // has to make sure the card is a demon trial.
  if (json::get_string(event, "lane") == "demon_trial") _inject_daoist_ward_trial_choice_in(rec, state);
  return rec.take();
}

void TextPipeline::_inject_daoist_ward_trial_choice_in(PipelineRecord& rec, EventState& state) {
  if (_s._game.get_origin_id() != "daoist_disciple" || !_s._game.is_game_active()) return;
  // At least one ward must be in the ledger. It is only read here: adding the option neither
  // spends the ward nor counts the use.
  if (json::get_int(_origin_ledger("talisman_ledger"), "ward") < 1) return;
  // The card's stage chooses the record whose uses are counted, not the character's present realm;
  // a card without a known stage goes by the mortal record.
  const Json& realm = *realm_record_for_stage(state, json::get_string(rec.get(), "stage"));
  // The floor of 1 allows one use per realm even if the model says 0. With a limit of 2, the
  // option is offered after one use and withheld after two.
  const std::int64_t per_realm = std::max<std::int64_t>(1, NumericModel::get_origin_talisman_trial_per_realm());
  if (json::get_int(realm, "daoist_ward_trial_used") >= per_realm) return;
  const Json& choices = json::array_ref(rec.get(), "choices");
  // An option that already carries the mark stops the step, so running it again does not add a
  // second ward.
  if (std::any_of(choices.begin(), choices.end(),
                  [](const Json& o) { return json::has(o, "talisman_ward_trial"); }))
    return;

  Json& out = rec.edit();
  // Indexing creates a null entry when the card has no "choices", and push_back needs a list of
  // its own to add to.
  if (!out["choices"].is_array()) out["choices"] = Json::array();
  // Success takes 8 off the inner demon, and failure has no effects of its own. The
  // "talisman_ward_trial" mark is what the test above looks for, so it must stay on the option.
  out["choices"].push_back(Json{
      {"id", WARD_OPTION_ID},
      {"text", WARD_OPTION_TEXT},
      {"result_text", WARD_RESULT_TEXT},
      {"fail_text", WARD_FAIL_TEXT},
      {"effects", Json::array({Json{{"type", "stat_delta"}, {"stat", "inner_demon"}, {"delta", -8}}})},
      {"fail_effects", Json::array()},
      {"talisman_ward_trial", true}});
}

// --- step 14

bool PipelineTokenScans::_has_pending_pill_name(const Json& event) {
  // Pills are found by the token in the texts and not by a pending gain, as skills and talismans
  // are. The four fields must match those filled at the end of _inject_pending_pill_names_in.
  const Json& choices = json::array_ref(event, "choices");
  return std::any_of(choices.begin(), choices.end(), [](const Json& o) {
    for (const char* key : {"text", "result_text", "result_texts", "fail_result_texts"})
      if (text_field_has(o, key, PILL_NAME_TOKEN)) return true;
    return false;
  });
}

// Draws at random instead of walking the pool, with two tries more than it has names: a pool of 3
// gets 5 tries. An empty answer can therefore mean bad luck as well as a pool used up. With an
// empty `used` list the first draw is returned.
std::string TextPipeline::_pick_pill_name(const std::vector<std::string>& pool, const std::vector<std::string>& used) {
  if (pool.empty()) return "";
  const int size = static_cast<int>(pool.size());
  for (int i = 0; i < size + 2; ++i) {
    const std::string& name = pool[static_cast<std::size_t>(TextVariantRng::roll_index(size))];
    if (!contains(used, name)) return name;
  }
  return "";
}

Json TextPipeline::_inject_pending_pill_names(const Json& event, EventState&) {
  PipelineRecord rec(event);
  _inject_pending_pill_names_in(rec);
  return rec.take();
}

void TextPipeline::_inject_pending_pill_names_in(PipelineRecord& rec) {
  if (!_has_pending_pill_name(rec.get())) return;
  const std::string stage = json::get_string(rec.get(), "stage");
  const std::vector<std::string> pool = PillDefinitions::curated_pill_names(stage);
  // Outside the five realm stages (or without names) the token stays.
  if (pool.empty()) return;
  for (Json& option : rec.edit()["choices"]) {
    if (!option.is_object()) continue;
    // The used names live in a member and not in this call, so later cards avoid the pills named
    // on earlier ones.
    std::string name = _pick_pill_name(pool, pill_names_used_run);
    if (name.empty()) {
      // Nothing unused turned up, so a repeat is better than a bare token; the pool is not empty
      // here, so this draw always finds a name. No forging follows a repeat.
      name = _pick_pill_name(pool, {});
    } else {
      // Noted before the forging, so the drawn name is held back from later cards even when a
      // forged one replaces it.
      pill_names_used_run.push_back(name);
      if (NameForge::should_mix()) {
        std::string forged = NameForge::forge_pill_name(stage, pill_names_used_run);
        if (!forged.empty()) name = forged;
      }
    }
    // Adds a forged name, or a second draw that proved to be new; a name already listed is not
    // entered twice.
    if (!contains(pill_names_used_run, name)) pill_names_used_run.push_back(name);
    for (const char* key : {"text", "result_text", "result_texts", "fail_result_texts"})
      replace_in_texts(option, key, PILL_NAME_TOKEN, name);
  }
}

}  // namespace xianlu
