// OriginLedgers: the medicine child's herbs and pill toxin, and the daoist
// disciple's incense, talismans and ordination title.

#include <algorithm>

#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Runs two economies: herbs that are brewed into pills at the price of toxin, and incense and
// talismans shaped by an ordination title. The methods that change a ledger fetch it, mostly give
// up when it is empty, write the new counts and then emit an update. Toxin and neglect also drive
// warning tags, which are compared with thresholds that other tags can shift. Incense and
// talismans sit in separate ledgers but meet through the title, which alters incense gains,
// miracles and the close of a realm. That close must run once per realm, as it compares totals
// with those of the previous close.
constexpr std::string_view HERB_POISON_MARK = "丹毒入脉";
constexpr std::string_view HERB_POISON_NEAR_MARK = "丹毒暗涌";
constexpr std::string_view INCENSE_FAITH_LOST_MARK = "香火失信";

// One recipe: the three herb counts are costs, while toxin is a signed change. "hulang" takes 3
// red and adds 1 toxin; "huadu" takes 1 green and 1 black and removes 3.
struct HerbRecipeRow {
  std::string_view id;
  std::int64_t green;
  std::int64_t red;
  std::int64_t black;
  std::int64_t toxin;
};

// The six recipes: herbs paid and the toxin change.
constexpr HerbRecipeRow HERB_RECIPE_ROWS[] = {
    {"yangqi", 2, 0, 0, 0}, {"xuming", 1, 1, 0, 0}, {"zhuji", 2, 2, 0, 0},
    {"hulang", 0, 3, 0, 1}, {"jindan", 0, 0, 2, 3}, {"huadu", 1, 0, 1, -3},
};

// Returns a pointer into the static table, or null for an unknown id.
const HerbRecipeRow* herb_recipe_row(std::string_view id) {
  for (const HerbRecipeRow& row : HERB_RECIPE_ROWS)
    if (row.id == id) return &row;
  return nullptr;
}

bool is_ordination_title(std::string_view id) { return id == "shouyi" || id == "xuancheng" || id == "lingyan"; }

// Guards the ledger keys: the kind is used directly as a key, so without this check a name like
// "dao_title" could be handled as a stock count.
bool is_talisman_kind(std::string_view kind) {
  const auto& kinds = GameState::DAOIST_TALISMAN_KINDS;
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace

// --- herbs

std::int64_t OriginLedgers::_herb_toxin_threshold() const {
  std::int64_t t = NumericModel::get_origin_herb_toxin_threshold();
  if (_game.has_tag("药毒尽清") || _game.has_tag("化毒高手")) t += NumericModel::get_origin_herb_toxin_clean_bonus();
  return t;
}

// Puts the toxin in one of three bands. With a threshold of 6, up to 3 has no mark, 4 and 5 bring
// the near mark, and 6 brings the poison mark. Once poisoned, a falling count does not lift that
// mark here; clear_herb_toxin does.
void OriginLedgers::_refresh_herb_toxin_markers() {
  const std::int64_t toxin = json::get_int(origin_ledger_ref("herb_ledger"), "toxin");
  const std::int64_t t = _herb_toxin_threshold();
  // add_tag marks toxin_ever when the poison tag comes.
  if (toxin >= t && !_game.has_tag(HERB_POISON_MARK)) _game.add_tag(HERB_POISON_MARK, "suo");
  // The tag is asked for again because it may have just been added; the near mark must then give
  // way so the two do not stand together.
  if (_game.has_tag(HERB_POISON_MARK)) {
    if (_game.has_tag(HERB_POISON_NEAR_MARK)) _game.remove_tag(HERB_POISON_NEAR_MARK);
    return;
  }
  if (toxin >= t - 2 && !_game.has_tag(HERB_POISON_NEAR_MARK))
    _game.add_tag(HERB_POISON_NEAR_MARK, "ming");
  else if (toxin < t - 2 && _game.has_tag(HERB_POISON_NEAR_MARK))
    _game.remove_tag(HERB_POISON_NEAR_MARK);
}

void OriginLedgers::add_herb(std::string_view color, std::int64_t n) {
  const auto& colors = GameStateConstants::HERB_COLORS;
  // The color becomes a ledger key, so an unlisted one is refused before it can overwrite a field
  // such as "toxin". A negative n is allowed and takes herbs away, down to 0.
  if (std::find(colors.begin(), colors.end(), color) == colors.end() || n == 0) return;
  Json& ledger = _herb_ledger_mut();
  if (ledger.empty()) return;
  const std::string key(color);
  ledger[key] = std::max<std::int64_t>(0, json::get_int(ledger, key) + n);
  _game.character_updated.emit();
}

void OriginLedgers::add_toxin(std::int64_t n) {
  if (n == 0) return;
  Json& ledger = _herb_ledger_mut();
  if (ledger.empty()) return;
  ledger["toxin"] = std::max<std::int64_t>(0, json::get_int(ledger, "toxin") + n);
  _refresh_herb_toxin_markers();
  _game.character_updated.emit();
}

void OriginLedgers::clear_herb_toxin() {
  Json& ledger = _herb_ledger_mut();
  if (ledger.empty()) return;
  ledger["toxin"] = 0;
  // Also wipes the memory that herb_toxin_ever reads, which a mere drop in toxin leaves in place.
  ledger["toxin_ever"] = 0;
  if (_game.has_tag(HERB_POISON_MARK)) _game.remove_tag(HERB_POISON_MARK);
  if (_game.has_tag(HERB_POISON_NEAR_MARK)) _game.remove_tag(HERB_POISON_NEAR_MARK);
  _game.character_updated.emit();
}

bool OriginLedgers::herb_toxin_ever() const {
  return json::get_int(origin_ledger_ref("herb_ledger"), "toxin_ever") > 0;
}

// Looks at herbs alone; the toxin a recipe adds never makes it unaffordable.
bool OriginLedgers::herb_recipe_affordable(std::string_view recipe_id) const {
  const HerbRecipeRow* row = herb_recipe_row(recipe_id);
  const Json& ledger = origin_ledger_ref("herb_ledger");
  if (!row || ledger.empty()) return false;
  return json::get_int(ledger, "green") >= row->green && json::get_int(ledger, "red") >= row->red &&
         json::get_int(ledger, "black") >= row->black;
}

OriginLedgers::BrewResult OriginLedgers::try_brew(std::string_view recipe_id) {
  BrewResult result;
  // This check comes first and covers everything below: the recipe exists, so the row pointer can
  // be dereferenced, the ledger is not empty, and no herb count can go below 0.
  if (!herb_recipe_affordable(recipe_id)) return result;
  const HerbRecipeRow& row = *herb_recipe_row(recipe_id);
  {
    Json& ledger = _herb_ledger_mut();
    ledger["green"] = json::get_int(ledger, "green") - row.green;
    ledger["red"] = json::get_int(ledger, "red") - row.red;
    ledger["black"] = json::get_int(ledger, "black") - row.black;
    ledger["brewed_total"] = json::get_int(ledger, "brewed_total") + 1;
    // Any recipe that uses black herbs counts, including "huadu", which lowers toxin.
    if (row.black > 0) ledger["brewed_black"] = json::get_int(ledger, "brewed_black") + 1;
  }
  _game.record_dao_counter("herb.brew");
  if (row.black > 0) _game.record_dao_counter("herb.black");
  if (row.toxin > 0) {
    add_toxin(row.toxin);
  } else if (row.toxin < 0) {
    Json& ledger = _herb_ledger_mut();
    // Toxin stops at 0, so "huadu" on 2 toxin leaves 0 rather than -1. The refresh may then drop
    // the near mark, but not a poison mark.
    ledger["toxin"] = std::max<std::int64_t>(0, json::get_int(ledger, "toxin") + row.toxin);
    _refresh_herb_toxin_markers();
  }
  // The count was raised above, so the fifth brew itself grants the tag; master_granted is true
  // just for the brew that adds it.
  if (json::get_int(origin_ledger_ref("herb_ledger"), "brewed_total") >= 5 && !_game.has_tag("药师之手")) {
    _game.add_tag("药师之手", "ming");
    result.master_granted = true;
  }
  _game.character_updated.emit();
  result.ok = true;
  return result;
}

// --- incense

bool OriginLedgers::_has_pihu_demon_heart() const { return _game.has_tag("画皮魔心"); }

std::int64_t OriginLedgers::_incense_neglect_threshold() const {
  const std::int64_t n = NumericModel::get_origin_incense_neglect_threshold();
  // Halved with whole-number division, so 5 becomes 2, and held at 1 or more so that zero neglect
  // cannot meet the threshold.
  return _has_pihu_demon_heart() ? std::max<std::int64_t>(1, n / 2) : n;
}

void OriginLedgers::add_incense(std::int64_t n) {
  if (n <= 0) return;
  Json& ledger = _incense_ledger_mut();
  if (ledger.empty()) return;
  std::int64_t gain = n;
  // The title's extra point is added before the doubling. A gain of 2 becomes 3 and then 6; the
  // other order would give 5.
  if (json::get_string(origin_ledger_ref("talisman_ledger"), "dao_title") == "xuancheng") gain += 1;
  if (_has_pihu_demon_heart()) gain *= 2;
  ledger["incense"] = json::get_int(ledger, "incense") + gain;
  ledger["earned_total"] = json::get_int(ledger, "earned_total") + gain;
  _game.record_dao_counter("incense.gain", gain);
  _game.character_updated.emit();
}

void OriginLedgers::add_neglect(std::int64_t n) {
  if (n <= 0) return;
  Json& ledger = _incense_ledger_mut();
  if (ledger.empty()) return;
  // The demon heart counts twice against the life: neglect grows at double speed toward a halved
  // threshold. At a base of 6, two single neglects give 4 and already pass 3.
  const std::int64_t gain = _has_pihu_demon_heart() ? n * 2 : n;
  const std::int64_t neglect = json::get_int(ledger, "neglect") + gain;
  ledger["neglect"] = neglect;
  if (neglect >= _incense_neglect_threshold() && !_game.has_tag(INCENSE_FAITH_LOST_MARK))
    _game.add_tag(INCENSE_FAITH_LOST_MARK, "suo");
  _game.character_updated.emit();
}

// Takes off a single point, without the doubling that add_neglect applies, and lifts the mark once
// the count is under the current threshold.
void OriginLedgers::relieve_neglect() {
  Json& ledger = _incense_ledger_mut();
  if (ledger.empty()) return;
  const std::int64_t neglect = std::max<std::int64_t>(0, json::get_int(ledger, "neglect") - 1);
  ledger["neglect"] = neglect;
  if (neglect < _incense_neglect_threshold() && _game.has_tag(INCENSE_FAITH_LOST_MARK))
    _game.remove_tag(INCENSE_FAITH_LOST_MARK);
  _game.character_updated.emit();
}

void OriginLedgers::clear_incense_debt() {
  Json& ledger = _incense_ledger_mut();
  if (ledger.empty()) return;
  ledger["incense"] = 0;
  ledger["neglect"] = 0;
  if (_game.has_tag(INCENSE_FAITH_LOST_MARK)) _game.remove_tag(INCENSE_FAITH_LOST_MARK);
  _game.character_updated.emit();
}

// All or nothing: too little incense returns false and changes nothing. The lifetime earned_total
// is left alone.
bool OriginLedgers::spend_incense(std::int64_t n) {
  if (n <= 0) return false;
  Json& ledger = _incense_ledger_mut();
  if (ledger.empty()) return false;
  const std::int64_t held = json::get_int(ledger, "incense");
  if (held < n) return false;
  ledger["incense"] = held - n;
  _game.character_updated.emit();
  return true;
}

// Needs the origin, enough incense and a use left in this realm; the use count goes back to 0 at
// the realm's close.
bool OriginLedgers::can_consume_miracle() const {
  if (_game.get_origin_id() != "daoist_disciple") return false;
  const Json& ledger = origin_ledger_ref("incense_ledger");
  if (ledger.empty()) return false;
  return json::get_int(ledger, "incense") >= NumericModel::get_origin_incense_miracle_cost() &&
         json::get_int(ledger, "miracles_used_realm") < NumericModel::get_origin_incense_miracle_per_realm();
}

bool OriginLedgers::try_consume_miracle() {
  if (!can_consume_miracle()) return false;
  Json& ledger = _incense_ledger_mut();
  ledger["incense"] = json::get_int(ledger, "incense") - NumericModel::get_origin_incense_miracle_cost();
  ledger["miracles_used_realm"] = json::get_int(ledger, "miracles_used_realm") + 1;
  _game.record_dao_counter("incense.miracle");
  Json& talismans = _talisman_ledger_mut();
  // Under the "shouyi" title a miracle is paid for twice, in incense and as a breach of the title.
  if (json::get_string(talismans, "dao_title") == "shouyi")
    talismans["name_breach"] = json::get_int(talismans, "name_breach") + 1;
  _game.character_updated.emit();
  return true;
}

// --- talismans and ordination

bool OriginLedgers::add_talisman(std::string_view kind, std::int64_t n) {
  if (!is_talisman_kind(kind) || n <= 0) return false;
  Json& ledger = _talisman_ledger_mut();
  if (ledger.empty()) return false;
  std::int64_t stock = 0;
  // The cap applies to all kinds together, so a full stock of one kind blocks the others.
  for (std::string_view k : GameStateConstants::DAOIST_TALISMAN_KINDS) stock += json::get_int(ledger, k);
  const std::int64_t room = std::max<std::int64_t>(0, NumericModel::get_origin_talisman_stock_cap() - stock);
  if (room == 0) return false;
  // A partial fill still succeeds: with room for 2, adding 3 stores 2, counts 2 as drawn and
  // returns true. Callers cannot tell from the result that one was dropped.
  const std::int64_t added = std::min(n, room);
  const std::string key(kind);
  ledger[key] = json::get_int(ledger, key) + added;
  ledger["drawn_total"] = json::get_int(ledger, "drawn_total") + added;
  _game.record_dao_counter("daofu.draw", added);
  _game.character_updated.emit();
  return true;
}

bool OriginLedgers::try_consume_talisman(std::string_view kind) {
  if (!is_talisman_kind(kind)) return false;
  Json& ledger = _talisman_ledger_mut();
  if (ledger.empty()) return false;
  const std::string key(kind);
  const std::int64_t held = json::get_int(ledger, key);
  if (held <= 0) return false;
  ledger[key] = held - 1;
  _game.record_dao_counter("daofu.use");
  _game.character_updated.emit();
  return true;
}

// Sets the title without using up the one change that change_ordination_title allows.
void OriginLedgers::set_ordination_title(std::string_view title_id) {
  if (!is_ordination_title(title_id)) return;
  Json& ledger = _talisman_ledger_mut();
  if (ledger.empty()) return;
  ledger["dao_title"] = std::string(title_id);
  _game.character_updated.emit();
}

bool OriginLedgers::change_ordination_title(std::string_view title_id) {
  if (!is_ordination_title(title_id)) return false;
  Json& ledger = _talisman_ledger_mut();
  // The change is allowed once per ledger, and choosing the title already held uses it up too.
  if (ledger.empty() || json::get_bool(ledger, "dao_title_changed")) return false;
  ledger["dao_title"] = std::string(title_id);
  ledger["dao_title_changed"] = true;
  _game.character_updated.emit();
  return true;
}

void OriginLedgers::reset_name_breach() {
  Json& ledger = _talisman_ledger_mut();
  if (ledger.empty()) return;
  ledger["name_breach"] = 0;
  _game.character_updated.emit();
}

void OriginLedgers::mark_daoist_breach_asked() {
  Json& ledger = _talisman_ledger_mut();
  if (ledger.empty()) return;
  ledger["breach_asked"] = true;
  _game.character_updated.emit();
}

void OriginLedgers::_close_daoist_ledgers_on_realm_end() {
  {
    Json& incense = _incense_ledger_mut();
    incense["incense"] = std::max<std::int64_t>(0, json::get_int(incense, "incense") - 1);
    incense["miracles_used_realm"] = 0;
  }
  // Copied as a string, because the add_stat call below may change the record; the talisman ledger
  // is fetched afresh after it for the same reason.
  const std::string title = json::get_string(origin_ledger_ref("talisman_ledger"), "dao_title");
  if (title == "shouyi") {
    const std::int64_t relief = NumericModel::get_origin_daotitle_shouyi_demon_relief();
    if (relief != 0) _game.add_stat("inner_demon", -relief);
  }
  Json& talismans = _talisman_ledger_mut();
  const std::int64_t drawn = json::get_int(talismans, "drawn_total");
  if (title == "lingyan") {
    // An unchanged drawn_total means no talisman was drawn since the last close. With totals of 4,
    // 4, 4 at three closes, the second makes the streak 1, the third makes it 2, which adds a
    // breach and restarts the streak at 0.
    std::int64_t streak = drawn == json::get_int(talismans, "drawn_total_prev_close")
                              ? json::get_int(talismans, "idle_draw_streak") + 1
                              : 0;
    if (streak >= 2) {
      talismans["name_breach"] = json::get_int(talismans, "name_breach") + 1;
      streak = 0;
    }
    talismans["idle_draw_streak"] = streak;
  }
  // Stored under every title, so a life that turns to "lingyan" later is measured against its last
  // realm and not against an old total.
  talismans["drawn_total_prev_close"] = drawn;
  _game.character_updated.emit();
}

}  // namespace xianlu
