/*
 * Carries out the result of a breakthrough on the run state in _game: success, failure, or the
 * demon path's ascent. Each of these three reads the old stats first, changes stats, realm or
 * tags, writes one history entry, emits character_updated and returns a Json record of what
 * changed. Success and ascent also put a reveal into _pending_breakthrough_reveal; a failure's
 * reveal is staged by a separate call. That slot holds one reveal, so a later staging replaces an
 * unread one, and consume_breakthrough_reveal empties it.
 */
#include "state/breakthrough_outcomes.h"

#include <algorithm>

#include "core/format.h"
#include "data/possession_definitions.h"
#include "numeric/numeric_model.h"
#include "numeric/numeric_model_fate.h"
#include "state/breakthrough_line_view.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr std::string_view UNYIELDING_TAG = "逆命";
constexpr std::string_view BURNED_LIFE_TAG = "燃寿破境";
// The injury of a first failure; failing again while it is held turns it into FOUNDATION_INJURY.
constexpr std::string_view MERIDIAN_INJURY = "经脉受损";
// The peace a life made with the last realm's years: a new realm lifts it.
constexpr std::string_view FATE_ACCEPTED = "认命安度";
constexpr std::string_view FOUNDATION_INJURY = "根基受损";
// Read here for the penalty alone; success leaves it in place.
constexpr std::string_view INFANT_INJURY = "婴伤";
// Halves the years a failure costs, while the tag below halves its inner demon.
constexpr std::string_view FROST_LOCK_TAG = "霜锁万机";
constexpr std::string_view ICE_HEART_TAG = "冰心不染";

// The target key of the line tables: 1 qi ... 5 spirit_transformation, else "".
std::string target_key_for_realm(std::int64_t realm_index) {
  // Any index outside 1 to 5 gets the empty key, and the model is not asked for an id.
  if (realm_index < 1 || realm_index > 5) return "";
  return NumericModel::get_realm_id(realm_index);
}

// The fixed text for a success when the line tables are not registered or return an empty line.
std::string success_history_text(std::string_view target, const std::string& tier_name, std::int64_t realm_index) {
  if (target == "golden_core")
    return tfmt("灵液凝丹，丹成%s。金丹一转，寿元大涨——自此你是一方真人，世间的债，也该来收了。", tier_name);
  if (target == "nascent_soul")
    return tfmt("金丹碎而元婴生，%s。自此身外有身、命外有命——元婴既成，人间的岁月开始与你错位。", tier_name);
  if (target == "spirit_transformation")
    return tfmt("元婴化神，%s。神念触到天地边缘的那一刻，你听见了很轻的一声——像天开了条缝。", tier_name);
  // Targets without a text of their own end here: with a tier the text names the tier, without one
  // it names the realm.
  if (!tier_name.empty()) return tfmt("玄关洞开，你以%s之姿铸成道基，寿元为之一振，仙路自此展开。", tier_name);
  return tfmt("玄关洞开，你成功突破至%s。寿元为之一振，仙路自此展开。", NumericModel::get_realm_name(realm_index));
}

// A record of the members in order, each value moved in: a braced record
// builds every pair as a list first and copies each value out of it.
inline void put_members(Json::object_t&) {}
// Takes one key and one value off the front per step until the empty overload ends the recursion.
// The arguments must come in pairs, or no overload matches and the call does not compile.
template <typename V, typename... Rest>
void put_members(Json::object_t& members, const char* key, V&& value, Rest&&... rest) {
  // An rvalue is moved in and an lvalue is copied, so a caller that still needs its value passes
  // it without std::move. A repeated key keeps its first value.
  members.emplace(key, Json(std::forward<V>(value)));
  put_members(members, std::forward<Rest>(rest)...);
}
template <typename... Members>
Json record(Members&&... members) {
  Json out(Json::value_t::object);
  Json::object_t& held = out.get_ref<Json::object_t&>();
  // Two arguments make one member: the eight that stat_chip passes reserve room for four.
  held.reserve(sizeof...(Members) / 2);
  put_members(held, std::forward<Members>(members)...);
  return out;
}

Json stat_chip(std::string text, std::string_view stat, std::int64_t delta) {
  return record("kind", "stat", "text", std::move(text), "stat", std::string(stat), "delta", delta);
}

// Sums onto what is already recorded, so several sources of one stat share an entry: a fortune
// grant of 2 and a tier bonus of 1 read as 3.
void add_to(Json& changes, std::string_view stat, std::int64_t delta) {
  const std::string key(stat);
  changes[key] = json::get_int(changes, key) + delta;
}

}  // namespace

// --- shared steps

void BreakthroughOutcomes::_stage_success_ceremony(std::int64_t realm_index, const std::string& tier_id) {
  std::string line = _game._breakthrough_lines ? _game._breakthrough_lines->pick_line(realm_index, tier_id) : "";
  // The line was picked with the raw tier id; the slot stores "default" in place of an empty one.
  _game._pending_breakthrough_reveal = record("outcome", "success", "realm_index", realm_index, "line", std::move(line),
                                              "tier_id", tier_id.empty() ? std::string("default") : tier_id);
}

// Scales the stored combat power by the target's ratio and records the change seen through
// get_stat. old_combat has to be read before the call.
void BreakthroughOutcomes::_rebase_combat_for(std::string_view target, std::int64_t old_combat, Json& stat_changes) {
  const double ratio = NumericModel::get_combat_rebase_ratio(target);
  if (ratio == 1.0) return;
  const std::int64_t old_stored = json::get_int(json::object_ref(_game._character, "stats"), "combat_power");
  // Works on the stored number, not on what get_stat returns, and leaves zero or less alone.
  // Halves round away from zero: 101 at a ratio of 0.5 becomes 51.
  if (old_stored > 0) _game.set_stat("combat_power", round_half_away(static_cast<double>(old_stored) * ratio));
  const std::int64_t now = _game.get_stat("combat_power");
  // Assigns where add_to would sum, so this must run before any combat_power bonus is recorded;
  // run later, it would overwrite that bonus.
  if (now != old_combat) stat_changes["combat_power"] = now - old_combat;
}

// Compares the title's rarity at the realm below with that at the given realm, both worked out
// from the index, so it can run after the realm is set. An empty object means no rise, and callers
// then add no chip.
Json BreakthroughOutcomes::_dao_title_rise_chip(std::int64_t realm_index) const {
  const Json info = _game.get_dao_title_info();
  if (info.empty()) return Json::object();
  const std::string category = json::get_string(info, "category");
  const std::string before = _game.dao_title_rarity_for(category, realm_index - 1);
  const std::string now = _game.dao_title_rarity_for(category, realm_index);
  if (before == now) return Json::object();
  return Json{{"kind", "item"}, {"text", "道号晋品"}, {"rarity", now}};
}

// --- success

Json BreakthroughOutcomes::apply_breakthrough_success(std::string_view target, double final_rate, bool used_burn,
                                                      double build_score, bool consume_yize,
                                                      const std::vector<std::string>& consumed_assist_names,
                                                      std::string_view quality_override) {
  _game.mark_demon_check_grace();
  const std::int64_t realm = NumericModel::stage_realm_index(target);

  // A negative build_score means there is none, and the final rate decides the quality instead; a
  // score of 0.0 still counts as a score.
  const double quality_input = build_score >= 0.0 ? build_score : final_rate;
  Json tier = Json::object();
  // A named quality wins over any score and skips the has_quality_tier test.
  if (!quality_override.empty())
    tier = NumericModel::get_quality_tier_by_name(target, quality_override);
  else if (NumericModel::has_quality_tier(target) && quality_input >= 0.0)
    tier = NumericModel::get_quality_tier(quality_input, target);
  // From here an empty object stands for "no tier": its id, name and tag read as empty and the
  // bonus block is skipped.
  if (!tier.is_object()) tier = Json::object();
  const std::string tier_id = json::get_string(tier, "id");
  const std::string tier_name = json::get_string(tier, "name");

  // Must be read before the refill, since the reported lifespan change is measured from it.
  const std::int64_t old_lifespan = _game.get_stat("lifespan");
  _game.yize().reset_breakthrough_failures(target);
  // Stacks are used up when both the caller asks for it and the game has the setting enabled.
  if (consume_yize && _game.is_yize_consume_enabled()) _game.yize()._consume_yize_stacks(target);

  Json tags_added = Json::array();
  // A life with no recorded talent rank counts as "white". The has_tag test keeps the tag from
  // being granted and reported again on later successes.
  if (json::get_string(_game._character, "talent_rank", "white") == "white" && !_game.has_tag(UNYIELDING_TAG)) {
    _game.add_tag(UNYIELDING_TAG, "suo");
    tags_added.push_back(UNYIELDING_TAG);
  }

  // The ledgers close while the state still holds the old realm; set_realm comes after.
  _game.ledgers().close_origin_realm_ledgers();
  _game.set_realm(realm);
  _game._character["hard_limit_bonus"] = 0;
  _game._note_records_written();
  _game.set_stat("cultivation", 0);
  // The refill is worked out from the new realm, the age and the old lifespan, and its result
  // replaces the stat rather than adding to it.
  _game.set_stat("lifespan", NumericModel::get_breakthrough_lifespan_refill(realm, _game.get_age(), old_lifespan));
  // Runs after the realm is set and before the lifespan difference is taken, so any years it gives
  // are part of that difference.
  const std::string dividend_element = _game.ledgers()._apply_single_root_dividend(realm);

  Json stat_changes = record("lifespan", _game.get_stat("lifespan") - old_lifespan);
  // Combat power is read after the realm change, so the recorded change is the rebase alone.
  // Grants and tier bonuses follow, unscaled: a stored 100 at a ratio of 2 with a bonus of 10 ends
  // at 210, not 220.
  _rebase_combat_for(target, _game.get_stat("combat_power"), stat_changes);

  if (const std::int64_t grant = NumericModel::get_breakthrough_fortune_grants(target); grant > 0) {
    _game.add_stat("fortune", grant);
    add_to(stat_changes, "fortune", grant);
  }
  if (!tier.empty()) {
    for (std::string_view stat : {"lifespan", "combat_power", "fortune"}) {
      // The tier's keys are the stat name plus "_bonus", as in "lifespan_bonus". Only zero is
      // skipped, so a negative value would lower the stat.
      const std::int64_t bonus = json::get_int(tier, std::string(stat) + "_bonus");
      if (bonus == 0) continue;
      _game.add_stat(stat, bonus);
      add_to(stat_changes, stat, bonus);
    }
  }

  _stage_success_ceremony(realm, tier_id);

  std::string history = _game._breakthrough_lines ? _game._breakthrough_lines->history_line(realm, tier_id) : "";
  if (history.empty()) history = success_history_text(target, tier_name, realm);

  Json chips(Json::value_t::array);
  chips.push_back(record("kind", "realm", "text", tfmt("突破：%s", NumericModel::get_realm_name(realm))));
  // Views into consumed_assist_names, which outlives them. They drop repeats: A, A, B gives two
  // chips, and empty names give none.
  std::vector<std::string_view> shown;
  for (const std::string& name : consumed_assist_names) {
    if (name.empty() || std::find(shown.begin(), shown.end(), name) != shown.end()) continue;
    shown.push_back(name);
    chips.push_back(record("kind", "item_lost", "text", tfmt("失:%s", name), "rarity", _game.get_tag_rarity(name)));
  }
  if (Json rise = _dao_title_rise_chip(realm); !rise.empty()) chips.push_back(std::move(rise));

  // Tier tags and the inner demon cost start at realm index 2; a success at index 1 skips the
  // whole block.
  if (realm >= 2) {
    const std::string tier_tag = json::get_string(tier, "tag");
    if (!tier_tag.empty() && !_game.has_tag(tier_tag)) {
      _game.add_tag(tier_tag, "suo");
      tags_added.push_back(tier_tag);
    }
    std::int64_t cost = 0;
    // The two tests name different targets, so at most one of them sets a cost.
    if (target == "golden_core" && tier_id == "false_core") cost = NumericModel::get_false_core_inner_demon();
    if (target == "nascent_soul" && tier_id == "faint") cost = NumericModel::get_faint_infant_inner_demon();
    if (cost > 0) {
      // The chip and the change show the rise really applied.
      const std::int64_t before = _game.get_stat("inner_demon");
      _game.add_stat("inner_demon", cost);
      const std::int64_t rise = _game.get_stat("inner_demon") - before;
      if (rise > 0) {
        add_to(stat_changes, "inner_demon", rise);
        chips.push_back(stat_chip(tfmt("心魔 +%d", rise), "inner_demon", rise));
      }
    }
  }
  if (const std::int64_t payout = _game.ledgers()._payout_mystic_jiehui_pool(); payout > 0) {
    _game.add_stat("lifespan", payout);
    chips.push_back(stat_chip(tfmt("劫灰兑付 +%d", payout), "lifespan", payout));
  }

  // chips goes in as a copy because the result still needs it, while history is moved and must not
  // be read afterwards. A chip added below this point would be missing from the history entry.
  _game.add_history_entry(
      record("age", _game.get_age(), "content", std::move(history), "chips", chips, "hide_year", false, "card_owned", true));

  if (used_burn && !_game.has_tag(BURNED_LIFE_TAG)) {
    _game.add_tag(BURNED_LIFE_TAG, "suo");
    tags_added.push_back(BURNED_LIFE_TAG);
  }
  // A new realm mends the meridians and the foundation; an infant wound stays.
  _game.remove_tag(MERIDIAN_INJURY);
  _game.remove_tag(FOUNDATION_INJURY);
  _game.remove_tag(FATE_ACCEPTED);
  // Emitted once the tags and stats are settled, so listeners do not see a half-applied success.
  _game.character_updated.emit();

  // Starts at the fallback and moves to the target's own entry if the table has one, so the
  // pointer is never null.
  const auto* clear = &GameState::BREAKTHROUGH_CLEAR_CHIPS_FALLBACK;
  for (const auto& [key, pair] : GameState::BREAKTHROUGH_CLEAR_CHIPS)
    if (key == target) clear = &pair;
  Json result_chips = Json::array();
  for (std::string_view text : *clear) result_chips.push_back(record("kind", "realm", "text", std::string(text)));
  // The history holds its own copy of the chips: the result takes them.
  for (Json& chip : chips) result_chips.push_back(std::move(chip));

  return record("ok", true, "stat_changes", std::move(stat_changes), "tags_added", std::move(tags_added), "tags_removed",
                Json::array(), "gained_names", Json::array(), "chips", std::move(result_chips), "quality_id", tier_id,
                "dividend_element", dividend_element);
}

// --- failure

Json BreakthroughOutcomes::apply_breakthrough_failure(const Json& option, std::string_view target) {
  double retention = clamp_low_first(json::get_real(option, "failure_cultivation_retention", 0.6), 0.0, 1.0);
  // The needle's bonus is added to the retention and capped at 1.0, which means no cultivation is
  // lost. It is worked out before the relic is spent because the relic call is told whether the
  // save is full.
  const double boosted = clamp_low_first(retention + NumericModel::get_meridian_needle_retention_bonus(), 0.0, 1.0);
  const bool needle = _game.relics().try_consume_relic(PossessionDefinitions::MERIDIAN_SILVER_NEEDLE, "破境失败补脉", 1,
                                                       Json{{"needle_full", boosted >= 1.0}});
  const bool needle_full = needle && boosted >= 1.0;
  // The boost applies only if a needle was really consumed; otherwise the option's own retention
  // stands.
  if (needle) retention = boosted;

  const std::int64_t old_cultivation = _game.get_stat("cultivation");
  const std::int64_t old_lifespan = _game.get_stat("lifespan");
  // With 101 cultivation and the default retention of 0.6, 60.6 rounds to 61 and the loss is 40.
  _game.set_stat("cultivation",
                 std::max<std::int64_t>(0, round_half_away(static_cast<double>(old_cultivation) * retention)));

  std::int64_t demon = json::get_int(option, "failure_inner_demon", 10);
  std::int64_t years = json::get_int(option, "failure_lifespan", 3);
  // Halves round away from zero, so the default 3 years become 2 and not 1; the default 10 inner
  // demon becomes 5.
  if (_game.has_tag(FROST_LOCK_TAG)) years = round_half_away(static_cast<double>(years) * 0.5);
  if (_game.has_tag(ICE_HEART_TAG)) demon = round_half_away(static_cast<double>(demon) * 0.5);

  const std::int64_t demon_before = _game.get_stat("inner_demon");
  _game.add_stat("inner_demon", demon);
  // Measured from the stat, so the chip and the result show the rise that took effect, not the
  // amount asked for.
  const std::int64_t demon_rise = _game.get_stat("inner_demon") - demon_before;
  if (years > 0) _game.set_stat("lifespan", std::max<std::int64_t>(0, old_lifespan - years));
  _game._character["breakthrough_failures"] = _game.yize().get_breakthrough_failures() + 1;

  std::string injury;
  // A failure at "qi" or one softened by the needle leaves no injury. Otherwise the first gives
  // the meridian injury and the second swaps it for the foundation injury. A third finds no
  // meridian injury and adds it again beside the foundation one.
  if (target != "qi" && !needle) {
    if (_game.has_tag(MERIDIAN_INJURY)) {
      _game.remove_tag(MERIDIAN_INJURY);
      injury = FOUNDATION_INJURY;
    } else {
      injury = MERIDIAN_INJURY;
    }
    _game.add_tag(injury, "suo");
  }

  // Years equal to the old lifespan already leave zero, so 3 years against 3 left gets the darker
  // text. Testing years > 0 keeps a failure that costs no years out of it.
  std::string history = (years > 0 && years >= old_lifespan) ? "突破未成，反噬及体，气血再也提不起来了。"
                                                             : "突破未成，道基震荡，只得蛰伏再蓄。";
  if (needle)
    history += needle_full ? "银针补脉，溃散的修为尽数收住，伤势未起。" : "银针补脉，修为少溃散些许，伤势未起。";

  const std::int64_t new_cultivation = _game.get_stat("cultivation");
  // Taken as a positive number for the text; the chip's delta carries the sign.
  const std::int64_t loss = old_cultivation - new_cultivation;
  Json chips = Json::array();
  chips.push_back(stat_chip(loss == 0 ? std::string("修为未溃散") : tfmt("修为 \u2212%d", loss), "cultivation", -loss));
  chips.push_back(stat_chip(tfmt("心魔 +%d", demon_rise), "inner_demon", demon_rise));
  if (!injury.empty()) chips.push_back(record("kind", "tag_added", "text", injury));
  Json removed_names = Json::array();
  Json removed_rarities = Json::object();
  if (needle) {
    const std::string name = PossessionDefinitions::get_relic_name(PossessionDefinitions::MERIDIAN_SILVER_NEEDLE);
    const std::string rarity = json::get_string(
        PossessionDefinitions::get_definition(PossessionDefinitions::MERIDIAN_SILVER_NEEDLE), "rarity", "white");
    chips.push_back(record("kind", "item_lost", "text", tfmt("失：%s", name), "rarity", rarity));
    removed_names.push_back(name);
    // Keyed by the same name that went into removed_names, so a reader can look up the rarity of
    // each lost item.
    removed_rarities[name] = rarity;
  }

  // The chips are moved into the history entry, and the result below carries none.
  _game.add_history_entry(record("age", _game.get_age(), "content", std::move(history), "chips", std::move(chips),
                                 "hide_year", false, "card_owned", true));
  _game.character_updated.emit();

  return record("ok", false, "stat_changes",
                record("cultivation", new_cultivation - old_cultivation, "inner_demon", demon_rise, "lifespan",
                       _game.get_stat("lifespan") - old_lifespan),
                "tags_added", injury.empty() ? Json::array() : Json::array({injury}), "tags_removed", Json::array(),
                "gained_names", Json::array(), "removed_names", std::move(removed_names), "removed_possession_rarities",
                std::move(removed_rarities));
}

// --- the demon path's ascent

Json BreakthroughOutcomes::apply_demon_realm_ascend(std::string_view target) {
  // Stays -1 when no realm id equals the target.
  std::int64_t realm = -1;
  for (std::int64_t i = 0; i < NumericModel::get_realm_count(); ++i)
    if (NumericModel::get_realm_id(i) == target) realm = i;
  // Refuses an unknown target and any realm not above the present one. This comes before the first
  // write, so an empty result means nothing changed.
  if (realm < 0 || realm <= _game.get_realm_index()) return Json::object();

  const std::int64_t old_lifespan = _game.get_stat("lifespan");
  _game.yize().reset_breakthrough_failures(target);
  _game.ledgers().close_origin_realm_ledgers();
  _game.set_realm(realm);
  _game._character["hard_limit_bonus"] = 0;
  _game._note_records_written();
  _game.set_stat("cultivation", 0);
  _game.set_stat("lifespan", NumericModel::get_breakthrough_lifespan_refill(realm, _game.get_age(), old_lifespan));
  _game._natural_death_deferred = false;

  if (const std::int64_t payout = _game.ledgers()._payout_mystic_jiehui_pool(); payout > 0)
    _game.add_stat("lifespan", payout);
  // Taken after the payout, so it covers both refill and payout: from 20 years, a refill to 100
  // and a payout of 5 report 85.
  Json stat_changes = Json{{"lifespan", _game.get_stat("lifespan") - old_lifespan}};
  _rebase_combat_for(target, _game.get_stat("combat_power"), stat_changes);

  std::string history = _game._breakthrough_lines ? _game._breakthrough_lines->history_line(realm, "demon") : "";
  if (history.empty()) history = "魔焰焚天，元婴化魔——自此仙籍除名，天魔录上有人。";
  Json chips = Json::array({Json{{"kind", "realm"}, {"text", "跃升：天魔"}}});
  if (Json rise = _dao_title_rise_chip(realm); !rise.empty()) chips.push_back(std::move(rise));
  _game.add_history_entry(Json{
      {"age", _game.get_age()}, {"content", history}, {"chips", chips}, {"hide_year", false}, {"card_owned", true}});

  const std::string line = _game._breakthrough_lines ? _game._breakthrough_lines->pick_line(realm, "demon") : "";
  // Written out here because this reveal carries a title, profile and atmosphere path that
  // _stage_success_ceremony does not set.
  _game._pending_breakthrough_reveal = Json{{"outcome", "success"},
                                            {"realm_index", realm},
                                            {"title", "天魔"},
                                            {"line", line},
                                            {"profile_id", "demon_ascend"},
                                            {"atmosphere_path", std::string(GameState::DEMON_ATMOSPHERE_PATH)},
                                            {"tier_id", "demon"}};
  _game.character_updated.emit();

  // This opening chip goes to the result alone; the history entry has already been written with
  // the chips copied below.
  Json result_chips = Json::array({Json{{"kind", "realm"}, {"text", "魔焰跃升，天魔境开"}}});
  for (const Json& chip : chips) result_chips.push_back(chip);
  return Json{{"ok", true},
              {"stat_changes", stat_changes},
              {"tags_added", Json::array()},
              {"tags_removed", Json::array()},
              {"gained_names", Json::array()},
              {"chips", result_chips}};
}

// --- the ceremony slot

void BreakthroughOutcomes::stage_tribulation_ceremony(bool success) {
  // Reads the realm index as it stands at the call, so any realm change meant to show must come
  // first.
  _game._pending_breakthrough_reveal =
      Json{{"outcome", success ? "success" : "fail"},
           {"realm_index", _game.get_realm_index()},
           {"title", success ? "破界" : "劫落"},
           {"line", std::string(success ? GameState::DEMON_TRIB_LINE_SUCCESS : GameState::DEMON_TRIB_LINE_FAIL)},
           {"profile_id", "demon_trib"},
           {"atmosphere_path", std::string(GameState::DEMON_ATMOSPHERE_PATH)},
           {"tier_id", "default"}};
}

void BreakthroughOutcomes::stage_breakthrough_failure_reveal(std::int64_t target_realm_index, std::string_view outcome,
                                                             std::int64_t failure_count) {
  // The event count serves as the cycle seed, so the setback line can vary between failures with
  // the same count.
  const std::string line = _game._breakthrough_lines
                               ? _game._breakthrough_lines->pick_setback_line(target_key_for_realm(target_realm_index),
                                                                              failure_count, _game.get_event_count())
                               : "";
  _game._pending_breakthrough_reveal = Json{
      {"outcome", std::string(outcome)}, {"realm_index", target_realm_index}, {"line", line}, {"tier_id", "default"}};
}

// Returns a copy and leaves the reveal waiting.
Json BreakthroughOutcomes::peek_breakthrough_reveal() const { return _game._pending_breakthrough_reveal; }

Json BreakthroughOutcomes::consume_breakthrough_reveal() {
  Json out = std::move(_game._pending_breakthrough_reveal);
  // A moved-from Json is null, so the slot is set back to an empty object; a second call then
  // returns {} and peek still sees an object.
  _game._pending_breakthrough_reveal = Json::object();
  return out.is_object() ? out : Json::object();
}

void BreakthroughOutcomes::set_terminal_state(std::string_view new_state) {
  _game._character["terminal_state"] = std::string(new_state);
  _game._note_records_written();
  _game.character_updated.emit();
}

std::string BreakthroughOutcomes::get_terminal_state() const {
  return json::get_string(_game._character, "terminal_state", "inactive");
}

// The heaviest injury held decides and the penalties do not add up, so the order of the tests
// matters: foundation and meridian together give 0.08, not 0.13.
double BreakthroughOutcomes::get_injury_breakthrough_penalty() const {
  if (_game.has_tag(FOUNDATION_INJURY)) return 0.08;
  if (_game.has_tag(INFANT_INJURY)) return 0.06;
  if (_game.has_tag(MERIDIAN_INJURY)) return 0.05;
  return 0.0;
}

}  // namespace xianlu
