// OriginLedgers: the origin ledgers' frame (owners, readers, writers' access, the
// displayed bundle and the realm-end close) and the mystic root's charges with
// its jiehui pool and three death saves.

#include <algorithm>
#include <array>
#include <iterator>

#include "core/format.h"
#include "data/talent_definitions.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Ties a ledger to the one origin allowed to write it. An origin may own several rows, as
// daoist_disciple does, but keys must be unique because the search stops at the first match. The
// starting record is a function so that each new ledger gets its own.
struct LedgerOwnerRow {
  const char* key;
  const char* origin;
  Json (*defaults)();
};

// Each ledger's key, its owning origin and the record a new life starts with.
const LedgerOwnerRow LEDGER_OWNER_ROWS[] = {
    {"herb_ledger", "medicine_child",
     [] {
       return Json{{"green", 1},      {"red", 0},          {"black", 0},       {"toxin", 0},
                   {"toxin_ever", 0}, {"brewed_total", 0}, {"brewed_black", 0}};
     }},
    {"incense_ledger", "daoist_disciple",
     [] {
       return Json{{"incense", 1}, {"neglect", 0}, {"miracles_used_realm", 0}, {"earned_total", 0}};
     }},
    {"talisman_ledger", "daoist_disciple",
     [] {
       return Json{{"thunder", 0},     {"ward", 1},       {"substitute", 0},
                   {"drawn_total", 0}, {"dao_title", ""}, {"name_breach", 0}};
     }},
    {"resolve_ledger", "hanmen",
     [] {
       return Json{{"resolve", 0}, {"earned_total", 0}, {"burned_total", 0}, {"refused_total", 0}, {"idle_realms", 0}};
     }},
    {"royal_seal_ledger", "royal_orphan",
     [] {
       return Json{{"seal_used_total", 0}, {"hunt_stage", 0}, {"retainer_calls", 0}, {"obligation_debt", 0}};
     }},
    {"homeland_ledger", "rural",
     [] {
       return Json{{"years_since_return", 0}, {"decay_level", 0}, {"return_count", 0},
                   {"stay_count", 0},         {"leave_count", 0}, {"informed_fail_count", 0}};
     }},
    {"cangzhuo_ledger", "sect_heaven_chosen",
     [] {
       return Json{{"expectation", 6}, {"streak", 0}, {"cangzhuo_total", 0}, {"used_this_realm", 0}};
     }},
    {"clan_ledger", "clan_branch",
     [] {
       return Json{{"debt", 0}, {"favor_total", 0}, {"edicts_done", 0}, {"standing", "branch"}, {"severed", 0}};
     }},
    {"black_market_ledger", "exile_people",
     [] {
       return Json{{"deals_total", 0},
                   {"stains", 0},
                   {"cleansed_total", 0},
                   {"realm_deals", 0},
                   {"struggles", 0},
                   {"realm_struggles", 0},
                   {"struggle_realms", Json::object()}};
     }},
};

// Returns null for a key without a row. The mystic ledger is such a key: it belongs to a talent,
// not an origin, and has its own accessors below.
const LedgerOwnerRow* ledger_owner_row(std::string_view key) {
  for (const LedgerOwnerRow& row : LEDGER_OWNER_ROWS)
    if (key == row.key) return &row;
  return nullptr;
}

// The row's starting record, built once.
const Json& default_ledger(const LedgerOwnerRow& row) {
  // Built on first use and kept until the program ends, so readers can be given references to
  // these records instead of copies.
  static const auto defaults = [] {
    std::array<Json, std::size(LEDGER_OWNER_ROWS)> built;
    for (std::size_t i = 0; i < built.size(); ++i) built[i] = LEDGER_OWNER_ROWS[i].defaults();
    return built;
  }();
  // The index is the row's distance from the start of the table, so the argument must be an
  // element of LEDGER_OWNER_ROWS itself; a copied row would give a meaningless index. The
  // clan_ledger row, eighth in the table, gives 7.
  return defaults[static_cast<std::size_t>(&row - LEDGER_OWNER_ROWS)];
}

// Maps a ledger to the shorter name it has in the bundle. Several rows may share an origin, and
// each adds its own member.
struct BundleRow {
  const char* origin;
  const char* display_key;
  const char* ledger_key;
};

// What the ledger display shows of each origin; an origin not listed shows nothing.
constexpr BundleRow LEDGER_BUNDLE_ROWS[] = {
    {"hanmen", "resolve", "resolve_ledger"},
    {"medicine_child", "herb", "herb_ledger"},
    {"daoist_disciple", "incense", "incense_ledger"},
    {"daoist_disciple", "talisman", "talisman_ledger"},
    {"exile_people", "black_market", "black_market_ledger"},
    {"clan_branch", "clan", "clan_ledger"},
    {"royal_orphan", "royal_seal", "royal_seal_ledger"},
};

// These names double as the charge fields of the mystic ledger. consume_mystic accepts no others,
// which keeps bookkeeping members such as "ganying_used" from being spent as charges.
constexpr const char* MYSTIC_KINDS[] = {"shengxi", "ganying", "huamo", "huisheng"};

Json mystic_stat_chip(const std::string& text, const char* stat, std::int64_t delta) {
  return Json{{"kind", "stat"}, {"text", text}, {"stat", stat}, {"delta", delta}};
}

bool ending_type_in(const Json& ending, std::initializer_list<std::string_view> types) {
  const std::string type = json::get_string(ending, "type");
  return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace

// --- the frame

Json OriginLedgers::get_origin_ledger(std::string_view ledger_key) const { return origin_ledger_ref(ledger_key); }

// Looks only at the key, not at the origin of the life in progress, so it answers for other
// origins' ledgers too. An unknown key gives the empty record.
const Json& OriginLedgers::opening_ledger(std::string_view ledger_key) {
  const LedgerOwnerRow* row = ledger_owner_row(ledger_key);
  return row ? default_ledger(*row) : json::empty_object();
}

// A stored ledger is returned whatever the origin; without one, the owning origin sees the
// starting record and others an empty one. Reading never writes the defaults into the character.
// The reference may point into the character record, so it should not be held across changes to
// that record.
const Json& OriginLedgers::origin_ledger_ref(std::string_view ledger_key) const {
  const LedgerOwnerRow* row = ledger_owner_row(ledger_key);
  if (!row) return json::empty_object();
  const Json* stored = json::find(_game._character, ledger_key);
  if (stored && stored->is_object()) return *stored;
  if (_game.get_origin_id() == row->origin) return default_ledger(*row);
  return json::empty_object();
}

Json OriginLedgers::get_herb_ledger() const { return get_origin_ledger("herb_ledger"); }
Json OriginLedgers::get_incense_ledger() const { return get_origin_ledger("incense_ledger"); }
Json OriginLedgers::get_talisman_ledger() const { return get_origin_ledger("talisman_ledger"); }
Json OriginLedgers::get_resolve_ledger() const { return get_origin_ledger("resolve_ledger"); }
Json OriginLedgers::get_royal_seal_ledger() const { return get_origin_ledger("royal_seal_ledger"); }
Json OriginLedgers::get_homeland_ledger() const { return get_origin_ledger("homeland_ledger"); }
Json OriginLedgers::get_cangzhuo_ledger() const { return get_origin_ledger("cangzhuo_ledger"); }
Json OriginLedgers::get_clan_ledger() const { return get_origin_ledger("clan_ledger"); }
Json OriginLedgers::get_black_market_ledger() const { return get_origin_ledger("black_market_ledger"); }

// Gives writers the stored ledger and creates it on first use. The origin is checked here, so a
// mutator called for the wrong origin leaves the character untouched.
Json& OriginLedgers::_origin_ledger_mut(std::string_view key) {
  const LedgerOwnerRow* row = ledger_owner_row(key);
  if (!row || _game.get_origin_id() != row->origin) {
    // Another origin's mutators write into a scratch record nobody reads.
    _ledger_scratch = Json::object();
    // All refused writers share this one record and each call empties it, so nothing written here
    // carries over to the next call.
    return _ledger_scratch;
  }
  Json& stored = _game._character[std::string(key)];
  // Noted on every access because the caller changes the ledger through the returned reference,
  // out of this method's sight.
  _game._note_records_written();
  // An empty object counts as a ledger not yet started and is filled with the defaults, so
  // mutators find the starting fields in place.
  if (!stored.is_object() || stored.empty()) stored = row->defaults();
  return stored;
}

// The loop does not stop at the first match, because an origin can have two rows: daoist_disciple
// gets both "incense" and "talisman". The ledgers are copies, so changing the bundle does not
// change the life.
Json OriginLedgers::get_origin_ledger_bundle() const {
  const std::string origin = _game.get_origin_id();
  Json bundle = Json::object();
  for (const BundleRow& row : LEDGER_BUNDLE_ROWS)
    if (origin == row.origin) bundle[row.display_key] = get_origin_ledger(row.ledger_key);
  return bundle;
}

// Runs the one closing step of the life's origin; origins not named here, such as rural and
// medicine_child, have none. The royal seal step is given the current realm index plus one, so at
// index 2 it receives 3.
void OriginLedgers::close_origin_realm_ledgers() {
  const std::string origin = _game.get_origin_id();
  if (origin == "hanmen")
    _close_resolve_ledger_on_realm_end();
  else if (origin == "exile_people")
    _close_black_market_ledger_on_realm_end();
  else if (origin == "clan_branch")
    _close_clan_ledger_on_realm_end();
  else if (origin == "royal_orphan")
    _close_royal_seal_ledger_on_realm_end(_game.get_realm_index() + 1);
  else if (origin == "sect_heaven_chosen")
    _close_cangzhuo_ledger_on_realm_end();
  else if (origin == "daoist_disciple")
    _close_daoist_ledgers_on_realm_end();
}

// --- the mystic root

Json OriginLedgers::get_mystic_ledger() const { return mystic_ledger_ref(); }

// Unlike the origin ledgers there is no starting record to fall back on: without a stored ledger
// every charge reads as 0.
const Json& OriginLedgers::mystic_ledger_ref() const {
  const Json* stored = json::find(_game._character, "mystic_ledger");
  return stored && stored->is_object() ? *stored : json::empty_object();
}

// Spends one charge of the given kind. All checks come before the first write, so a false return
// means that no charge, counter or tag has changed.
bool OriginLedgers::consume_mystic(std::string_view kind) {
  if (_game.get_talent_id() != TalentDefinitions::TALENT_XUANLINGGEN) return false;
  if (std::find(std::begin(MYSTIC_KINDS), std::end(MYSTIC_KINDS), kind) == std::end(MYSTIC_KINDS)) return false;
  // Searched with find because indexing would create the missing ledger as a side effect.
  auto it = _game._character.find("mystic_ledger");
  if (it == _game._character.end() || !it->is_object()) return false;
  Json& ledger = *it;
  const std::string field(kind);
  const std::int64_t held = json::get_int(ledger, field);
  if (held <= 0) return false;
  ledger[field] = held - 1;
  _game.record_dao_counter("mystic." + field);
  // Must follow the deduction, since the markers are worked out from the charges now left in the
  // ledger.
  _refresh_mystic_markers();
  _game.character_updated.emit();
  return true;
}

// Spends a ganying charge on a target, with a limit of two per target on top of the charges held.
// With three held, two go to one target, a third try there is refused, and the last can still go
// to another target. The generic consume_mystic neither checks nor records targets.
bool OriginLedgers::consume_mystic_ganying(std::string_view target) {
  if (_game.get_talent_id() != TalentDefinitions::TALENT_XUANLINGGEN) return false;
  auto it = _game._character.find("mystic_ledger");
  if (it == _game._character.end() || !it->is_object()) return false;
  Json& ledger = *it;
  const std::int64_t held = json::get_int(ledger, "ganying");
  if (held <= 0) return false;
  // Each use appends its target, so the number of times a target occurs in this list is its use
  // count.
  Json& used = json::ensure_array(ledger, "ganying_used");
  const auto spent_here = std::count_if(used.begin(), used.end(),
                                        [&](const Json& v) { return v.is_string() && v.get<std::string>() == target; });
  if (spent_here >= 2) return false;
  // The field already exists, since a positive count was read from it, so this adds no member to
  // the ledger that could move the array `used` refers to.
  ledger["ganying"] = held - 1;
  used.push_back(std::string(target));
  _game.record_dao_counter("mystic.ganying");
  _refresh_mystic_markers();
  _game.character_updated.emit();
  return true;
}

// Derives the tags from the sum of the four charges. A total of 8 gives the first two tags, while
// 2 removes the second and adds the third. A total of 3 lies between the limits: the second tag is
// neither added nor removed, so it stays as it was. The first and third tags are not removed here.
void OriginLedgers::_refresh_mystic_markers() {
  const Json& ledger = mystic_ledger_ref();
  std::int64_t total = 0;
  for (const char* kind : MYSTIC_KINDS) total += json::get_int(ledger, kind);
  if (total < 9 && !_game.has_tag("玄机有灵")) _game.add_tag("玄机有灵", "ming");
  if (total >= 4 && !_game.has_tag("玄机充盈")) _game.add_tag("玄机充盈", "ming");
  if (total <= 2) {
    if (_game.has_tag("玄机充盈")) _game.remove_tag("玄机充盈");
    if (!_game.has_tag("玄机将尽")) _game.add_tag("玄机将尽", "ming");
  }
}

std::int64_t OriginLedgers::get_mystic_jiehui_pool() const {
  return json::get_int(_game._character, "mystic_jiehui_pool");
}

// Amounts of zero or less are ignored, so this method can only grow the pool;
// _payout_mystic_jiehui_pool empties it.
void OriginLedgers::add_mystic_jiehui_pool(std::int64_t amount) {
  if (amount <= 0) return;
  _game._character["mystic_jiehui_pool"] = get_mystic_jiehui_pool() + amount;
  _game.character_updated.emit();
}

// Hands over the whole pool and zeroes it, so a second call returns 0 until something is added. It
// neither credits the amount to a stat nor emits character_updated; both are left to the caller.
std::int64_t OriginLedgers::_payout_mystic_jiehui_pool() {
  const std::int64_t pool = get_mystic_jiehui_pool();
  if (pool <= 0) return 0;
  _game._character["mystic_jiehui_pool"] = 0;
  return pool;
}

// Gives back a quarter of the lifespan lost to a failure, and adds the same amount to the jiehui
// pool. Another talent, or a loss of zero or less, gives 0 and changes nothing.
std::int64_t OriginLedgers::apply_xuan_jiehui_refund(std::int64_t failure_lifespan) {
  if (_game.get_talent_id() != TalentDefinitions::TALENT_XUANLINGGEN || failure_lifespan <= 0) return 0;
  // The quarter is cut to a whole number, then held between 1 and 8: a loss of 3 gives 0.75, cut
  // to 0 and raised to 1; 20 gives 5; 100 gives 25, lowered to 8.
  const std::int64_t amount =
      clamp_low_first<std::int64_t>(static_cast<std::int64_t>(static_cast<double>(failure_lifespan) * 0.25), 1, 8);
  _game.add_stat("lifespan", amount);
  add_mystic_jiehui_pool(amount);
  return amount;
}

namespace {

// Three tenths of the realm's transition threshold, rounded, and at least 1 so that a save never
// grants nothing. A threshold of 24 gives 7.2 and so 7; a threshold of 1 gives 0.3, which rounds
// to 0 and is raised to 1.
std::int64_t mystic_cultivation_grant(int realm_index) {
  const std::int64_t t = NumericModel::get_transition_cultivation_threshold(realm_index, true);
  return std::max<std::int64_t>(1, round_half_away(static_cast<double>(t) * 0.3));
}

}  // namespace

// Answers the endings of old age and spent lifespan. True means the charge is spent and the save
// applied; false means this save changed nothing.
bool OriginLedgers::_try_mystic_shengxi(const Json& ending) {
  if (!ending_type_in(ending, {"natural_death", "mortal_old_age", "qi_lifespan_end", "foundation_lifespan_end",
                               "golden_core_lifespan_end", "nascent_lifespan_end", "spirit_lifespan_end"}))
    return false;
  // Comes after the type check, so an ending this save does not cover costs no charge. The talent
  // and the charges held are checked inside.
  if (!consume_mystic("shengxi")) return false;
  const std::int64_t grant = mystic_cultivation_grant(_game.get_realm_index());
  _game.add_stat("lifespan", 50);
  _game.add_stat("cultivation", grant);
  _game.add_history_entry(Json{
      {"age", _game.get_age()},
      {"content",
       "大限将至的那一刻，井底忽然涌出一股暖流，你听见龟息般古老的呼吸：还不是时候。九玄账簿上，"
       "「玄道生息」一笔勾销——你把这一世又借了回来。"},
      {"chips",
       Json::array({mystic_stat_chip("寿元 +50", "lifespan", 50), mystic_stat_chip("修为增进", "cultivation", grant)})},
      {"hide_year", false},
      {"death_save", true}});
  _game._relic_save_notice = "玄机·玄道生息——大限当前，命运翻了这一页。";
  // consume_mystic has already emitted once, before the stats, history and notice were written;
  // this second signal lets listeners see the finished save.
  _game.character_updated.emit();
  return true;
}

// Answers only a demon death, turning it into a cultivation grant with the inner demon cleared.
// The grant depends on the realm, not on how much inner demon was removed.
bool OriginLedgers::_try_mystic_huamo(const Json& ending) {
  if (!ending_type_in(ending, {"demon_death"})) return false;
  if (!consume_mystic("huamo")) return false;
  const std::int64_t grant = mystic_cultivation_grant(_game.get_realm_index());
  // Read before it is cleared because the history chip needs the amount too: a value of 7 is
  // removed by adding -7, and the chip shows the same -7.
  const std::int64_t demon = _game.get_stat("inner_demon");
  if (demon != 0) _game.add_stat("inner_demon", -demon);
  _game.add_stat("cultivation", grant);
  // This save grants no lifespan, so the floor of one is what keeps the life from being left
  // without any.
  _game._keep_lifespan_at_least_one();
  _game.add_history_entry(Json{{"age", _game.get_age()},
                               {"content",
                                "心魔张牙舞爪扑来，撞上你却像雪落进深潭——它成了你的。翻涌的魔念沉进丹田，炼作了修为。"
                                "九玄账簿上，「化魔为修」一笔勾销。"},
                               {"chips", Json::array({mystic_stat_chip("心魔清零", "inner_demon", -demon),
                                                      mystic_stat_chip("修为增进", "cultivation", grant)})},
                               {"hide_year", false},
                               {"death_save", true}});
  _game._relic_save_notice = "玄机·化魔为修——心魔入了你的账，成了你的修行。";
  _game.character_updated.emit();
  return true;
}

// Answers only heng_death, with the same order as the other two saves: type, charge, effects,
// history, signal. It grants no cultivation; lifespan is only held at one or more, and two stats
// rise by 2.
bool OriginLedgers::_try_mystic_huisheng(const Json& ending) {
  if (!ending_type_in(ending, {"heng_death"})) return false;
  if (!consume_mystic("huisheng")) return false;
  _game._keep_lifespan_at_least_one();
  _game.add_stat("combat_power", 2);
  _game.add_stat("fortune", 2);
  _game.add_history_entry(Json{{"age", _game.get_age()},
                               {"content",
                                "你确信自己死了。可再睁眼时，你还躺在原处，那道要命的伤只剩一道浅浅的白印，像是谁替你把这一死挡了回去。"
                                "九玄账簿上，「逆死回生」一笔勾销。"},
                               {"chips", Json::array({mystic_stat_chip("战力 +2", "combat_power", 2),
                                                      mystic_stat_chip("机缘 +2", "fortune", 2)})},
                               {"hide_year", false},
                               {"death_save", true}});
  _game._relic_save_notice = "玄机·逆死回生——鬼门关前，命运把你推了回来。";
  _game.character_updated.emit();
  return true;
}

// --- GameState's views of the ledgers

Json GameState::get_resolve_ledger() const { return _ledgers.get_resolve_ledger(); }
// The forwards here add no checks of their own: talent and charge limits are enforced in
// OriginLedgers, and its result is returned unchanged.
bool GameState::consume_mystic_ganying(std::string_view target) { return _ledgers.consume_mystic_ganying(target); }
std::int64_t GameState::apply_xuan_jiehui_refund(std::int64_t failure_lifespan) {
  return _ledgers.apply_xuan_jiehui_refund(failure_lifespan);
}
std::int64_t GameState::burn_resolve_for_breakthrough() { return _ledgers.burn_resolve_for_breakthrough(); }
bool GameState::can_burn_resolve(std::int64_t minimum) const { return _ledgers.can_burn_resolve(minimum); }
std::int64_t GameState::black_market_stains() const { return _ledgers.black_market_stains(); }

}  // namespace xianlu
