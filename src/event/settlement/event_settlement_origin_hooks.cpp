// EventSettlement: the origin-resource hooks of a choice — the option keys and
// the fixed hook tables that move the origin ledgers, the per-realm caps the
// settlement adds on top of the ledgers' own rules, the ledger chips and the
// mechanism reveals.

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/lookup.h"
#include "data/origin_ledger_display.h"
#include "data/sect_name_generator.h"
#include "event/event_state.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Read in two places that must agree: _origin_gate_refuses turns a yield away at this count, and
// _apply_origin_hooks raises the count when one lands.
constexpr std::int64_t ORIGIN_CANGZHUO_YIELD_PER_REALM = 1;

// card id -> option id -> ops, in the option keys' vocabulary.
const Json& herb_choice_hooks() {
  // An option's ops need double braces even for one op: {{"toxin_gain", 1}} builds an object,
  // while a single pair of braces would build a two-element array, which hook_table_entry rejects.
  // On "event:v19.mortal.medicine.05", "taste" adds one toxin and "tend" one green herb.
  static const Json table = Json{
      {"event:v19.mortal.medicine.02", {{"taste", {{"toxin_gain", 1}}}}},
      {"event:v19.mortal.medicine.05", {{"taste", {{"toxin_gain", 1}}}, {"tend", {{"herb_gain", {{"green", 1}}}}}}},
      {"event:v19.mortal.medicine.07", {{"study", {{"toxin_gain", 1}}}}},
      {"event:v19.mortal.medicine.10", {{"half", {{"toxin_gain", 1}}}}},
      {"event:v19.mortal.medicine.hard.03", {{"take", {{"toxin_gain", 2}}}}},
      {"event:v19.qi.medicine.04", {{"taste", {{"toxin_gain", 2}}}}},
      {"event:v19.fd.medicine.05.open", {{"chase", {{"herb_gain", {{"black", 1}}}}}}},
      {"event:v19.mortal.medicine.19", {{"push", {{"toxin_clear", true}}}, {"steady", {{"toxin_clear", true}}}}},
      {"event:v19.qi.medicine.03", {{"refine", {{"toxin_clear", true}}}, {"cleanse", {{"toxin_clear", true}}}}},
      {"event:v19.qi.medicine.08", {{"push", {{"toxin_clear", true}}}, {"simmer", {{"toxin_clear", true}}}}},
  };
  return table;
}

// The order of ops inside a row has no effect; _apply_daoist_hook_ops runs them in its own order.
// On "event:v19.fd.daoist.incense.open" the incense is gained first and the neglect relieved
// afterwards, though the row lists them the other way round.
const Json& daoist_choice_hooks() {
  static const Json table = Json{
      {"event:v19.mortal.daoist.02", {{"rite", {{"incense_gain", 1}}}}},
      {"event:v19.mortal.daoist.07", {{"go", {{"incense_gain", 1}}}}},
      {"event:v19.mortal.daoist.09", {{"decline", {{"neglect_gain", 1}}}}},
      {"event:v19.mortal.daoist.10", {{"refuse", {{"neglect_gain", 1}}}}},
      {"event:v19.mortal.daoist.11", {{"pray", {{"incense_gain", 1}}}}},
      {"event:v19.mortal.daoist.15", {{"appease", {{"incense_gain", 1}}}, {"side", {{"neglect_gain", 1}}}}},
      {"event:v19.mortal.daoist.17", {{"grand", {{"incense_gain", 2}}}}},
      {"event:v19.mortal.daoist.18", {{"accept", {{"neglect_gain", 1}}}}},
      {"event:v19.qi.daoist.06", {{"continue", {{"incense_gain", 1}}}}},
      {"event:v19.qi.daoist.07", {{"fulfill", {{"incense_gain", 1}}}, {"decline", {{"neglect_gain", 1}}}}},
      {"event:v19.qi.daoist.10", {{"accept", {{"incense_gain", 1}}}}},
      {"event:v19.fd.daoist.incense.open", {{"meet", {{"neglect_relieve", true}, {"incense_gain", 1}}}}},
      {"event:v19.fd.daoist.incense.02", {{"full", {{"neglect_relieve", true}, {"incense_gain", 1}}}}},
      {"event:v19.fd.daoist.incense.04", {{"burn", {{"neglect_relieve", true}}}}},
  };
  return table;
}

// card id -> the option that gains one resolve.
constexpr std::pair<std::string_view, std::string_view> RESOLVE_CHOICE_HOOKS[] = {
    {"event:v19.mortal.hanmen.06", "swallow"},   {"event:v19.mortal.hanmen.10", "swallow"},
    {"event:v19.mortal.hanmen.12", "stall"},     {"event:v19.fd.hanmen.reg.02", "bow"},
    {"event:v19.mortal.hanmen.shame", "swallow"}, {"event:v19.fd.hanmen.shame", "stand"},
    {"event:v19.gc.hanmen.shame", "prove"},      {"event:v19.qi.hanmen.shame", "swallow"},
    {"event:v19.qi.hanmen.01", "ignore"},        {"event:v19.fd.hanmen.reg.04", "write"},
};

// The value is the amount added to the expectation ledger for that option. The card ids also serve
// is_cangzhuo_rival_event, so adding a card here can make a failure on it cost inner demon as
// well.
const Json& cangzhuo_win_hooks() {
  static const Json table = Json{
      {"event:v19.qi.tianjiao.dabi.round", {{"swift", 1}, {"patient", 1}}},
      {"event:v19.qi.tianjiao.dabi.final", {{"rival_clash", 2}, {"head_on_final", 2}}},
      {"event:v19.qi.tianjiao.mentor.quiz", {{"steady_quiz", 1}, {"bold_quiz", 1}}},
      {"event:v19.qi.tianjiao.hostile.duel", {{"accept_duel", 2}}},
      {"event:v19.fd.tianjiao.rival.03", {{"accept_final", 2}}},
  };
  return table;
}

constexpr std::pair<std::string_view, std::string_view> CANGZHUO_HIDE_HOOKS[] = {
    {"event:v19.qi.tianjiao.dabi.round", "concede_round"},
    {"event:v19.qi.tianjiao.dabi.final", "concede_final"},
    {"event:v19.qi.tianjiao.mentor.exam", "hide_strength"},
};

// A pair table in the card -> option -> ops shape of the other tables.
template <std::size_t N>
Json hook_pairs_as_table(const std::pair<std::string_view, std::string_view> (&pairs)[N], const Json& ops) {
  Json table = Json::object();
  for (const auto& [card, option] : pairs) table[std::string(card)][std::string(option)] = ops;
  return table;
}

template <std::size_t N>
bool hook_pair_listed(const std::pair<std::string_view, std::string_view> (&table)[N], std::string_view card,
                      std::string_view option) {
  for (const auto& [c, o] : table)
    if (c == card && o == option) return true;
  return false;
}

// The table's ops for the card's option, or nullptr.
const Json* hook_table_entry(const Json& table, std::string_view card_id, std::string_view option_id) {
  const Json* card = json::find(table, card_id);
  // A card that is in the table may still have no row for this option; an option without an id
  // matches none, and a row that is not an object counts as missing.
  if (!card || option_id.empty()) return nullptr;
  const Json* ops = json::find(*card, option_id);
  return ops && ops->is_object() ? ops : nullptr;
}

// Null, which reads as empty, while no key is found: most options carry none.
Json keys_of(const Json& option, std::initializer_list<const char*> keys) {
  // The first key found turns the null into an object. Values are copied, so callers may erase a
  // capped gain or overwrite a key without changing the option.
  Json ops;
  for (const char* k : keys)
    if (const Json* v = json::find(option, k)) ops[k] = *v;
  return ops;
}

bool origin_hook_flag(const Json& record, std::string_view key) { return json::get_bool(record, key); }

// Every option key the hooks read. Most options carry none: one walk of the
// option's own keys then spares the hooks their forty look-ups.
const Json& option_hook_keys() {
  // A key that _apply_origin_hooks reads through hooks has to be listed here, or an option
  // carrying that key alone is taken as having no hooks. "talisman_ward_trial" is absent because
  // _origin_gate_refuses reads it from the option directly.
  static const Json keys = [] {
    Json set = Json::object();
    for (const char* key :
         {"herb_recipe", "herb_gain", "toxin_gain", "toxin_clear", "ordination", "ordination_change",
          "talisman_draw", "incense_gain", "neglect_gain", "incense_clear", "incense_spend", "neglect_relieve",
          "resolve_gain", "resolve_fuel_demon", "resolve_spend", "resolve_karma", "black_market_deal",
          "black_market_cleanse", "black_market_boost", "stain_clear", "clan_favor", "clan_edict", "clan_ransom",
          "clan_sever", "clan_debt_halve", "royal_reveal", "royal_retainer", "royal_retainer_betray",
          "royal_obligation_clear", "royal_obligation_relief", "royal_hunt_relief", "royal_hide", "cangzhuo_yield",
          "demon_desperation_boost", "cangzhuo_clear", "cangzhuo_win", "homeland_stay", "homeland_visit",
          "homeland_decay_relief"})
      set[key] = true;
    return set;
  }();
  return keys;
}

// The option itself when it carries a hook key, else nullptr: its hooks are
// then skipped whole.
const Json* option_hooks(const Json& option) {
  if (!option.is_object()) return nullptr;
  const Json::object_t& keys = option_hook_keys().get_ref<const Json::object_t&>();
  // The lengths of the hook keys by their first byte: an option's usual keys
  // (text, effects, result_text...) match none and are not looked up.
  static const std::array<std::uint32_t, 256> lengths_by_first = [&keys] {
    // Bit n in a byte's row says that some hook key starts with that byte and has n letters. The
    // row for 't' has bits 10, 11 and 13, from toxin_gain, toxin_clear and talisman_draw, so
    // "text" with 4 letters is passed over.
    std::array<std::uint32_t, 256> lengths{};
    for (const auto& [key, value] : keys) lengths[static_cast<unsigned char>(key[0])] |= 1u << (key.size() & 31);
    return lengths;
  }();
  for (const auto& member : option.get_ref<const Json::object_t&>()) {
    const std::string& key = member.first;
    // Lengths are taken modulo 32, so a long key may slip through this test by chance; the look-up
    // on the next line decides. An empty key has no first byte and is passed at once.
    if (key.empty() || !(lengths_by_first[static_cast<unsigned char>(key[0])] >> (key.size() & 31) & 1u)) continue;
    if (keys.count(key) != 0) return &option;
  }
  return nullptr;
}

}  // namespace

// Gives the five hook families one shape of card, option and ops, so that a reader can walk them
// alike. The settlement itself reads the source tables, and origin_hook_card_listed builds its
// card list from this one.
const Json& EventSettlement::origin_hook_tables() {
  static const Json tables = [] {
    Json wins = Json::object();
    for (const auto& [card, options] : cangzhuo_win_hooks().items())
      for (const auto& [option, amount] : options.items()) wins[card][option] = Json{{"cangzhuo_win", amount}};
    return Json{{"herb", herb_choice_hooks()},
                {"daoist", daoist_choice_hooks()},
                {"resolve", hook_pairs_as_table(RESOLVE_CHOICE_HOOKS, Json{{"resolve_gain", 1}})},
                {"cangzhuo_win", wins},
                {"cangzhuo_hide", hook_pairs_as_table(CANGZHUO_HIDE_HOOKS, Json{{"cangzhuo_hide", true}})}};
  }();
  return tables;
}

// False makes _apply_origin_hooks skip its table look-ups for the card, so a new hook table has to
// join origin_hook_tables before its cards can be seen.
bool EventSettlement::origin_hook_card_listed(std::string_view card_id) {
  // Every card any hook table names, so a card named by none asks no table.
  static const Json listed = [] {
    Json cards = Json::object();
    for (const auto& [family, table] : origin_hook_tables().items())
      for (const auto& [card, options] : table.items()) cards[card] = true;
    return cards;
  }();
  return json::has(listed, card_id);
}

bool EventSettlement::is_cangzhuo_rival_event(std::string_view card_id) {
  return json::has(cangzhuo_win_hooks(), card_id);
}

// An unknown resource or a ledger absent from the bundle gives 0, the same as an empty balance.
std::int64_t EventSettlement::_origin_ledger_balance(std::string_view resource) const {
  for (const auto& row : OriginLedgerDisplay::RESOURCES)
    if (row.key == resource) {
      const Json bundle = _game.ledgers().get_origin_ledger_bundle();
      const Json* ledger = json::find(bundle, row.ledger);
      return ledger ? OriginLedgerDisplay::balance_of(resource, *ledger) : 0;
    }
  return 0;
}

// The chip compares before with the ledger as it stands now, so the caller must read the balance
// ahead of its ledger call and come here after it. An unknown resource, a missing ledger or an
// empty chip adds nothing.
void EventSettlement::_append_origin_chip(Json& chips, std::string_view resource, std::int64_t before) const {
  const Json bundle = _game.ledgers().get_origin_ledger_bundle();
  for (const auto& row : OriginLedgerDisplay::RESOURCES) {
    if (row.key != resource) continue;
    const Json* ledger = json::find(bundle, row.ledger);
    if (!ledger) return;
    Json chip = OriginLedgerDisplay::diff_chip(resource, before, *ledger, _game.get_origin_id(), bundle);
    if (!chip.empty()) chips.push_back(std::move(chip));
    return;
  }
}

void EventSettlement::_result_origin_chip(Json& outcome, std::string_view resource, std::int64_t before) const {
  if (chips_unread) return;
  Json chips = Json::array();
  _append_origin_chip(chips, resource, before);
  _merge_result_chips(outcome, chips);
}

void EventSettlement::_merge_result_chips(Json& outcome, const Json& chips) {
  // Leaves before ensure_array, so an outcome with nothing to add gets no "chips" list made for
  // it. A null value, as _apply_daoist_settlement may return, ends here too.
  if (!chips.is_array() || chips.empty()) return;
  Json& into = json::ensure_array(outcome, "chips");
  for (const Json& c : chips) into.push_back(c);
}

Json EventSettlement::_herb_cost_balances(std::string_view recipe_id) const {
  // The recipe's cost colours, read from what the ledger says the brew needs.
  static const Json costs = Json{{"yangqi", {{"green", 2}}},           {"xuming", {{"green", 1}, {"red", 1}}},
                                 {"zhuji", {{"green", 2}, {"red", 2}}}, {"hulang", {{"red", 3}}},
                                 {"jindan", {{"black", 2}}},           {"huadu", {{"green", 1}, {"black", 1}}}};
  Json out = Json::object();
  const Json* cost = json::find(costs, recipe_id);
  if (!cost) return out;
  // For "xuming" the result holds the present green and red balances, not the costs of 1 and 1:
  // they are the before values for the chips. An unknown recipe gives an empty object and so no
  // chips.
  for (auto& [color, amount] : cost->items())
    if (json::to_int(amount) > 0) out[color] = _origin_ledger_balance(color);
  return out;
}

// Returns chips for herbs gained; toxin moves the ledger without one. When both toxin keys are
// present the gain goes in first and the clear acts last.
Json EventSettlement::_apply_herb_hook_ops(const Json& ops) {
  Json chips = Json::array();
  if (const Json* gains = json::find(ops, "herb_gain"); gains && gains->is_object()) {
    for (auto& [color, amount] : gains->items()) {
      const std::int64_t n = json::to_int(amount);
      if (n <= 0 || !listed(GameState::HERB_COLORS, color)) continue;
      const std::int64_t before = _origin_ledger_balance(color);
      _game.ledgers().add_herb(color, n);
      _append_origin_chip(chips, color, before);
    }
  }
  if (const Json* toxin = json::find(ops, "toxin_gain")) _game.ledgers().add_toxin(json::to_int(*toxin));
  if (origin_hook_flag(ops, "toxin_clear")) _game.ledgers().clear_herb_toxin();
  return chips;
}

// The order is fixed here: incense is gained before debt is cleared or incense spent, and neglect
// is added before it is relieved. A gain and a spend in one set are measured apart, each from the
// balance just before it.
Json EventSettlement::_apply_daoist_hook_ops(const Json& ops) {
  Json chips = Json::array();
  if (const Json* v = json::find(ops, "incense_gain")) {
    const std::int64_t before = _origin_ledger_balance("incense");
    _game.ledgers().add_incense(json::to_int(*v));
    _append_origin_chip(chips, "incense", before);
  }
  if (const Json* v = json::find(ops, "neglect_gain")) _game.ledgers().add_neglect(json::to_int(*v));
  if (origin_hook_flag(ops, "incense_clear")) _game.ledgers().clear_incense_debt();
  if (const Json* v = json::find(ops, "incense_spend")) {
    const std::int64_t before = _origin_ledger_balance("incense");
    _game.ledgers().spend_incense(json::to_int(*v));
    _append_origin_chip(chips, "incense", before);
  }
  if (origin_hook_flag(ops, "neglect_relieve")) _game.ledgers().relieve_neglect();
  // The balance is read before the draw, and a chip is asked for just the kinds in
  // DAOIST_TALISMAN_KINDS. The ledger is called for any string.
  if (const Json* v = json::find(ops, "talisman_draw"); v && v->is_string()) {
    const std::string kind = v->get<std::string>();
    const std::int64_t before = _origin_ledger_balance(kind);
    _game.ledgers().add_talisman(kind);
    if (listed(GameState::DAOIST_TALISMAN_KINDS, kind)) _append_origin_chip(chips, kind, before);
  }
  if (const Json* v = json::find(ops, "ordination"); v && v->is_string())
    _game.ledgers().set_ordination_title(v->get<std::string>());
  if (const Json* v = json::find(ops, "ordination_change"); v && v->is_string()) {
    _game.ledgers().change_ordination_title(v->get<std::string>());
    _game.ledgers().reset_name_breach();
  }
  return chips;
}

// For callers that have not run the pre-checks: the option itself serves as its hooks, and true
// makes the daoist table be asked for the card.
Json EventSettlement::_apply_daoist_settlement(const Json& card, const Json& option, EventState& state, bool failed) {
  return _apply_daoist_settlement(card, option, &option, state, failed, true);
}

// Two sources are applied one after the other: the option's own keys, with a cap on incense gains
// per realm, then the card's row in the daoist table. The result is null when no chip came out.
Json EventSettlement::_apply_daoist_settlement(const Json& card, const Json& option, const Json* hooks,
                                               EventState& state, bool failed, bool card_listed) {
  // Most choices give no chip: the list is made by its first push.
  Json chips;
  if (failed) return chips;
  Json ops = !hooks ? Json()
                    : keys_of(*hooks, {"ordination", "ordination_change", "talisman_draw", "incense_gain",
                                       "neglect_gain", "incense_clear", "incense_spend", "neglect_relieve"});
  if (!ops.empty()) {
    // Counts gains, not incense. With a cap of 2 the first two gains raise the count to 1 and 2,
    // and the third has its "incense_gain" erased while the other ops still run. Without a realm
    // record there is neither cap nor count.
    if (json::get_int(ops, "incense_gain") > 0) {
      if (Json* realm = _origin_realm_state_for_stage(state, json::get_text(card, "stage"))) {
        const std::int64_t used = json::get_int(*realm, "daoist_incense_gains");
        if (used >= NumericModel::get_origin_incense_gain_per_realm())
          ops.erase("incense_gain");
        else
          (*realm)["daoist_incense_gains"] = used + 1;
      }
    }
    for (const Json& c : _apply_daoist_hook_ops(ops)) chips.push_back(c);
    // Read after the cap may have erased the key, so a gain that was refused reveals nothing.
    if (json::get_int(ops, "incense_gain") > 0)
      _game.relics().queue_reveal_once("mech_daoist", GameState::REVEAL_TIER_MECHANISM);
  }
  // Unlike the herb hooks, the row does not replace the option's keys: it is applied as a second
  // set, outside the per-realm count.
  if (const Json* row = card_listed ? hook_table_entry(daoist_choice_hooks(), json::get_text(card, "id"),
                                                       json::get_text(option, "id"))
                                   : nullptr) {
    for (const Json& c : _apply_daoist_hook_ops(*row)) chips.push_back(c);
  }
  return chips;
}

namespace {

void poach_merge_tag(Json& outcome, const char* key, const std::string& tag) {
  Json& list = json::ensure_array(outcome, key);
  for (const Json& v : list)
    if (v.is_string() && v.get<std::string>() == tag) return;
  list.push_back(tag);
}

}  // namespace

// The tests that can refuse come before the payment, and the realm count is raised after it, so a
// trial refused by them costs no talisman and no use. Without a realm record the trial is refused.
bool EventSettlement::_consume_ward_trial(EventState& state, std::string_view stage) {
  if (_game.get_origin_id() != "daoist_disciple" || !_life_running()) return false;
  if (json::get_int(_game.ledgers().get_talisman_ledger(), "ward") < 1) return false;
  Json* realm = _origin_realm_state_for_stage(state, stage);
  if (!realm) return false;
  const std::int64_t used = json::get_int(*realm, "daoist_ward_trial_used");
  if (used >= NumericModel::get_origin_talisman_trial_per_realm()) return false;
  if (!_game.ledgers().try_consume_talisman("ward")) return false;
  (*realm)["daoist_ward_trial_used"] = used + 1;
  return true;
}

// True means the choice is refused. The ward trial is paid for here, while a yield is merely
// checked: its count goes up in _apply_origin_hooks, once the choice has succeeded.
bool EventSettlement::_origin_gate_refuses(const Json& card, const Json& option, EventState& state) {
  // The flags first: most options carry neither, and the stage is not read.
  const bool ward_trial = origin_hook_flag(option, "talisman_ward_trial");
  const bool yield = origin_hook_flag(option, "cangzhuo_yield");
  if (!ward_trial && !yield) return false;
  const std::string_view stage = json::get_text(card, "stage");
  if (ward_trial && !_consume_ward_trial(state, stage)) return true;
  if (yield) {
    const Json* realm = _origin_realm_state_for_stage(state, stage);
    if (!realm || json::get_int(*realm, "tianjiao_yield_used") >= ORIGIN_CANGZHUO_YIELD_PER_REALM) return true;
  }
  return false;
}

// Moves the life from the sect named in qi_state to the one in gc_state, and reports the tag
// changes in the outcome. Once done the two names are equal, so a repeated call returns at the
// first test.
void EventSettlement::_apply_poach_transfer(Json& outcome, EventState& state) {
  const std::string new_name = json::get_string(state.gc_state, "poach_sect_name");
  const std::string old_name = json::get_string(state.qi_state, "sect_name");
  if (new_name.empty() || old_name.empty() || new_name == old_name) return;
  const std::vector<std::string> synced = _game.sync_demonic_sect_tag(new_name);
  std::string tier = SectNameGenerator::get_sect_tier(new_name);
  if (tier.empty()) tier = "orange";
  Json removed_rarities = json::get_object(outcome, "removed_tag_rarities");
  std::vector<std::string> removed;
  // Only tags the life holds are reported. Their rarity is read now, before transfer_sect changes
  // the tags.
  for (const std::string& tag : {old_name, std::string("内门候选"), std::string("内门弟子")}) {
    if (!_game.has_tag(tag)) continue;
    removed.push_back(tag);
    removed_rarities[tag] = _game.get_tag_rarity(tag);
  }
  _game.transfer_sect(old_name, new_name, tier);
  state.qi_state["sect_name"] = new_name;
  state.qi_state["sect_tier"] = tier;
  poach_merge_tag(outcome, "tags_added", new_name);
  for (const std::string& tag : removed) poach_merge_tag(outcome, "tags_removed", tag);
  outcome["removed_tag_rarities"] = removed_rarities;
  // A synced tag may have been won or lost, so its direction is told by whether the life holds it
  // now, after the transfer.
  for (std::string_view tag : {GameState::DEMONIC_SECT_TAG, GameState::SWORD_SECT_TAG}) {
    const std::string name(tag);
    if (!listed(synced, name)) continue;
    poach_merge_tag(outcome, _game.has_tag(name) ? "tags_added" : "tags_removed", name);
  }
}

// Returns the text to show, which is result_text itself unless the reveal also calls the demon
// host. The seal's own ledger move comes first and stands either way.
std::string EventSettlement::_apply_royal_reveal_settlement(const Json& card, const Json& option, EventState& state,
                                                           Json& outcome, const std::string& result_text, bool failed,
                                                           double combat_scale) {
  if (failed || !origin_hook_flag(option, "royal_reveal")) return result_text;
  Json* realm = _origin_realm_state_for_stage(state, json::get_text(card, "stage"));
  // Without a realm record the reveal is not capped here. The cap is tested before
  // try_reveal_royal_seal, so a reveal over the cap does not reach the ledger.
  const bool allowed =
      !realm || json::get_int(*realm, "royal_reveal_used") < NumericModel::get_origin_royal_seal_reveal_per_realm();
  const std::int64_t before = _origin_ledger_balance("seal");
  if (!allowed || !_game.ledgers().try_reveal_royal_seal()) return result_text;
  _result_origin_chip(outcome, "seal", before);
  _game.relics().queue_reveal_once("mech_royal", GameState::REVEAL_TIER_MECHANISM);
  if (realm) {
    (*realm)["royal_reveal_used"] = json::get_int(*realm, "royal_reveal_used") + 1;
    // The hunt has a per-realm cap of its own, apart from the reveal's: when it is reached the
    // reveal still counts but no hunt stage is added.
    const std::int64_t hunts = json::get_int(*realm, "royal_hunt_gains");
    if (hunts < NumericModel::get_origin_royal_hunt_gain_per_realm()) {
      (*realm)["royal_hunt_gains"] = hunts + 1;
      _game.ledgers().add_royal_hunt_stage(1);
    }
  }
  const std::int64_t stain = _game.demon_stain_stage();
  if (_game.get_origin_id() != "royal_orphan" || !(_game.has_tag(GameState::DEMON_PATH_TAG) || stain >= 3))
    return result_text;
  _game.add_stat("combat_power", round_half_away(2.0 * combat_scale));
  if (!_game.has_tag("魔印号令")) _game.add_tag("魔印号令", "suo");
  // Tags are stored from index 0 while stages count from 1: at stage 1, entry 0 is removed and
  // entry 1 added, which is stage 2. Stage 0 and stages from 3 up keep their tags.
  if (stain >= 1 && stain < 3) {
    _game.remove_tag(GameState::DEMON_STAIN_TAGS[static_cast<std::size_t>(stain - 1)]);
    _game.add_tag(GameState::DEMON_STAIN_TAGS[static_cast<std::size_t>(stain)], "suo");
  }
  return "残印在掌心里烧成了血色。你以旧朝之名一声号令，四野的魔众应印而来，不问是非，只认这方印。追你的人没有散去，"
         "而你身后，一座魔窟正缓缓张开了口。";
}

// Most steps need a choice that did not fail, while two steps near the end answer a failure. Chips
// and reported tags go into outcome, and result_text changes through the royal reveal alone.
void EventSettlement::_apply_origin_hooks(const CardMembers& found, const Json& option, Json& outcome,
                                          EventState& state, bool failed, std::int64_t years, double combat_scale,
                                          std::string& result_text) {
  const Json& card = *found.record;
  const std::string_view card_id = json::text_or(found.id);
  const std::string_view option_id = json::get_text(option, "id");
  const std::string_view stage = json::text_or(found.stage);
  // The three origins asked below, told apart before any step changes the life.
  const std::string_view origin = _game.held_identity().origin_id;
  const bool hanmen = origin == "hanmen";
  const bool rural = origin == "rural";
  const bool heaven_chosen = origin == "sect_heaven_chosen";
  // May be null: the resolve and royal caps then let the gain through uncounted, while the yield
  // is skipped.
  Json* realm = _origin_realm_state_for_stage(state, stage);
  const Json* hooked = option_hooks(option);
  // An empty object stands in when the option has no hook key, so the reads through hooks further
  // down find nothing.
  const Json& hooks = hooked ? *hooked : json::empty_object();
  // Most cards are in no hook table: one look-up answers for all of them.
  const bool listed = !failed && origin_hook_card_listed(card_id);

  if (!failed) {
    // The herb brew.
    const std::string recipe = hooked ? json::get_string(hooks, "herb_recipe") : std::string();
    if (!recipe.empty()) {
      const Json before = _herb_cost_balances(recipe);
      const OriginLedgers::BrewResult brew = _game.ledgers().try_brew(recipe);
      if (brew.ok)
        for (auto& [color, balance] : before.items()) _result_origin_chip(outcome, color, json::to_int(balance));
      if (brew.master_granted) json::ensure_array(outcome, "tags_added").push_back("药师之手");
    }
    // Herb hooks: the table's keys replace the option's own.
    Json ops = hooked ? keys_of(hooks, {"herb_gain", "toxin_gain", "toxin_clear"}) : Json();
    // Replacement goes key by key: an option's toxin_gain of 2 under a row with toxin_gain 1 gives
    // 1, and its herb_gain stays if the row has none.
    if (const Json* row = listed ? hook_table_entry(herb_choice_hooks(), card_id, option_id) : nullptr)
      for (auto& [k, v] : row->items()) ops[k] = v;
    if (!ops.empty()) {
      const Json chips = _apply_herb_hook_ops(ops);
      // Toxin ops give no chip, so a choice that moves toxin alone does not queue the medicine
      // reveal.
      if (!chips.empty()) {
        _merge_result_chips(outcome, chips);
        _game.relics().queue_reveal_once("mech_medicine", GameState::REVEAL_TIER_MECHANISM);
      }
    }
  }
  _merge_result_chips(outcome, _apply_daoist_settlement(card, option, hooked, state, failed, listed));

  if (!failed) {
    // Resolve gain, capped per realm.
    std::int64_t amount = json::get_int(hooks, "resolve_gain");
    // Three sources in turn, the first positive one winning: the option, the card, then the hook
    // table, which is worth 1.
    if (amount <= 0) amount = json::literal::int_or(found.resolve_gain, 0);
    if (amount <= 0 && listed && hook_pair_listed(RESOLVE_CHOICE_HOOKS, card_id, option_id)) amount = 1;
    if (amount > 0 && hanmen) {
      // The cap counts gains and not points, so one gain of 3 uses up a single place.
      const bool open = !realm || json::get_int(*realm, "hanmen_resolve_gains") <
                                      NumericModel::get_origin_resolve_income_cap_per_realm();
      if (open) {
        if (realm) (*realm)["hanmen_resolve_gains"] = json::get_int(*realm, "hanmen_resolve_gains") + 1;
        const std::int64_t before = _origin_ledger_balance("resolve");
        _game.ledgers().add_resolve(amount);
        _result_origin_chip(outcome, "resolve", before);
        _game.relics().queue_reveal_once("mech_hanmen", GameState::REVEAL_TIER_MECHANISM);
      }
    }
  }
  // Every step below to the rival's yield reads only the option's hook keys.
  if (!failed && hooked) {
    // Resolve spending, the desperation fuel and the clean-record mark.
    if (origin_hook_flag(hooks, "resolve_fuel_demon")) _game.ledgers().fuel_demon_desperation();
    // The chip is measured from the balances before and after, not from the amount asked for, so
    // it follows what the ledger did.
    if (const std::int64_t spend = json::get_int(hooks, "resolve_spend"); spend > 0) {
      const std::int64_t before = _origin_ledger_balance("resolve");
      _game.ledgers().try_consume_resolve(spend, "relieve");
      _result_origin_chip(outcome, "resolve", before);
    }
    // The tag is the guard: while it is held the extra resolve is not given again. This point is
    // outside the per-realm count.
    if (origin_hook_flag(hooks, "resolve_karma") && hanmen && !_game.has_tag("清白自持")) {
      _game.add_tag("清白自持", "suo");
      const std::int64_t before = _origin_ledger_balance("resolve");
      _game.ledgers().add_resolve(1);
      _result_origin_chip(outcome, "resolve", before);
    }
    // The black market.
    if (const std::int64_t stain = json::get_int(hooks, "black_market_deal"); stain > 0) {
      const std::int64_t before = _origin_ledger_balance("deal");
      _game.ledgers().add_black_market_deal(stain);
      _result_origin_chip(outcome, "deal", before);
      _game.relics().queue_reveal_once("mech_exile", GameState::REVEAL_TIER_MECHANISM);
    }
    if (origin_hook_flag(hooks, "black_market_cleanse")) {
      _game.ledgers().record_cleanse();
      _game.ledgers().relieve_stains(2);
    }
    if (origin_hook_flag(hooks, "black_market_boost")) state.breakthrough_chance_delta += 0.05;
    if (origin_hook_flag(hooks, "stain_clear")) _game.ledgers().clear_black_market_stains();
    // The clan.
    if (const Json* v = json::find(hooks, "clan_favor")) {
      const std::int64_t before = _origin_ledger_balance("favor");
      _game.ledgers().add_clan_favor(json::to_int(*v));
      _result_origin_chip(outcome, "favor", before);
      _game.relics().queue_reveal_once("mech_clan", GameState::REVEAL_TIER_MECHANISM);
    }
    if (const Json* v = json::find(hooks, "clan_edict")) _game.ledgers().do_clan_edict(json::to_int(*v));
    if (const Json* v = json::find(hooks, "clan_ransom")) _game.ledgers().ransom_clan_debt(json::to_int(*v));
    if (origin_hook_flag(hooks, "clan_sever")) _game.ledgers().sever_clan_ties();
    if (origin_hook_flag(hooks, "clan_debt_halve")) {
      // Half the debt is ransomed, rounded up: for 5 that is 5 - 2 = 3, and for 1 it is 1. A debt
      // of 0 makes no call.
      const std::int64_t debt = json::get_int(_game.ledgers().get_clan_ledger(), "debt");
      if (debt > 0) _game.ledgers().ransom_clan_debt(std::max<std::int64_t>(1, debt - debt / 2));
    }
    // The royal seal.
    result_text = _apply_royal_reveal_settlement(card, hooks, state, outcome, result_text, failed, combat_scale);
    if (origin_hook_flag(hooks, "royal_retainer")) _game.ledgers().try_call_retainer();
    // Comes after the retainer call, so a call made by the same option has already reached the
    // ledger.
    if (origin_hook_flag(hooks, "royal_retainer_betray") &&
        json::get_int(_game.ledgers().get_royal_seal_ledger(), "retainer_calls") >= 1 && !_game.has_tag("负义弃臣"))
      _game.add_tag("负义弃臣", "suo");
    if (origin_hook_flag(hooks, "royal_obligation_clear")) _game.ledgers().clear_royal_obligation();
    if (const Json* v = json::find(hooks, "royal_obligation_relief"))
      _game.ledgers().relieve_royal_obligation(json::to_int(*v));
    if (const Json* v = json::find(hooks, "royal_hunt_relief")) _game.ledgers().add_royal_hunt_stage(-json::to_int(*v));
    if (origin_hook_flag(hooks, "royal_hide")) _game.ledgers().hide_royal_seal();
    // A yield to a rival, once per realm.
    if (origin_hook_flag(hooks, "cangzhuo_yield") && realm &&
        json::get_int(*realm, "tianjiao_yield_used") < ORIGIN_CANGZHUO_YIELD_PER_REALM) {
      // The use is counted in the same record the gate reads, so the next yield in the realm is
      // refused.
      _game.ledgers().add_cangzhuo_expectation(-3);
      (*realm)["tianjiao_yield_used"] = json::get_int(*realm, "tianjiao_yield_used") + 1;
    }
    if (const Json* v = json::find(hooks, "demon_desperation_boost"))
      _game.ledgers().add_demon_desperation_boost(json::to_real(*v));
  }
  // Years away from home count whether or not the beat failed.
  if (years > 0 && rural && _game.get_realm_index() >= 1) _game.ledgers().add_homeland_years(years);
  // A failure on a rate alone does not count as informed; the option must carry a "check".
  if (failed && json::has(option, "check")) _apply_informed_failure(card, option);

  // The hidden talent.
  if (!failed) {
    if (hooked) {
      if (origin_hook_flag(hooks, "cangzhuo_clear")) _game.ledgers().clear_cangzhuo_streak();
      if (const Json* v = json::find(hooks, "cangzhuo_win")) _game.ledgers().add_cangzhuo_expectation(json::to_int(*v));
    }
    if (listed && hook_pair_listed(CANGZHUO_HIDE_HOOKS, card_id, option_id)) _game.ledgers().try_cangzhuo();
    // The table's amount comes on top of the option's own "cangzhuo_win", not in place of it.
    if (const Json* wins = listed ? json::find(cangzhuo_win_hooks(), card_id) : nullptr)
      if (const Json* v = json::find(*wins, option_id); v && v->is_number())
        _game.ledgers().add_cangzhuo_expectation(json::to_int(*v));
  }
  // The price of failing a rival event under high expectation: the option must have had a check or
  // a rate to fail, and inner demon rises by the set bonus, with a negative setting read as 0.
  if (heaven_chosen && failed && is_cangzhuo_rival_event(card_id) &&
      (json::has(option, "check") || json::has(option, "rate")) &&
      json::get_int(_game.ledgers().get_cangzhuo_ledger(), "expectation") >=
          NumericModel::get_origin_cangzhuo_expect_high()) {
    const std::int64_t bonus = std::max<std::int64_t>(0, NumericModel::get_origin_cangzhuo_demon_bonus());
    if (bonus > 0) _game.add_stat("inner_demon", bonus);
  }
  // Visits home.
  if (!failed && hooked) {
    // Staying wins over visiting when both keys are present. A stay also asks for one step of
    // decay relief, and one marked "heal" has the injuries healed too.
    if (const Json* stay = json::find(hooks, "homeland_stay")) {
      _game.ledgers().record_homeland_visit("stay");
      _game.ledgers().relieve_homeland_decay(1);
      if (stay->is_string() && stay->get<std::string>() == "heal") _game.ledgers().heal_homeland_injuries();
    } else if (const Json* visit = json::find(hooks, "homeland_visit")) {
      _game.ledgers().record_homeland_visit(json::to_string(*visit));
    }
    // Separate from the pair above, so its relief is asked for in addition to the one a stay
    // gives.
    if (const Json* v = json::find(hooks, "homeland_decay_relief"))
      _game.ledgers().relieve_homeland_decay(json::to_int(*v));
  }
}

}  // namespace xianlu
