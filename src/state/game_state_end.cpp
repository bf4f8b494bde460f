// GameState: the end of a life. Every death passes end_game, which first
// tries the death saves in their fixed order; only when none fires does the
// life end with its judged, recorded ending. Also the twin-fish revivals that
// act before a death is declared and the rotating ending texts.

#include <algorithm>

#include "core/log.h"
#include "core/text.h"
#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "endings/ending_text_variants.h"
#include "endings/ending_true_to_life.h"
#include "hooks/service_views.h"
#include "numeric/numeric_model.h"
#include "progression/fulfillment_tier_definitions.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr const char* JADE = PossessionDefinitions::TWIN_FISH_JADE;
constexpr const char* RUST_TOKEN_ID = "origin_exile_rust_token";
constexpr const char* RUST_TOKEN_NAME = "锈铁号牌";
constexpr const char* ROYAL_SEAL_ID = "origin_royal_broken_seal";
constexpr const char* ROYAL_SEAL_NAME = "残缺王印";
constexpr const char* FROST_LOCK_DEMON_TAG = "霜锁万机";

Json demon_chip(std::int64_t delta, const std::string& text) {
  return Json{{"kind", "stat"}, {"text", text}, {"stat", "inner_demon"}, {"delta", delta}};
}

std::string trimmed_id(const Json& mark) {
  // A text id is trimmed where it stands; any other reads as no id.
  return mark.is_object() ? text::trim(json::get_text(mark, "id")) : std::string();
}

// The ids already in a mark list.
std::vector<std::string> mark_ids(const Json& marks) {
  std::vector<std::string> ids;
  for (const Json& m : marks) {
    std::string id = trimmed_id(m);
    if (!id.empty()) ids.push_back(std::move(id));
  }
  return ids;
}

// The record with one more member beside it, for judges that read both: the
// record lends itself for the reading instead of being copied, and takes its
// own member (or none) back when the loan ends. A record that is no object is
// read through a copy, as before.
class RecordLoan {
 public:
  RecordLoan(Json& record, const char* key, Json value) : _record(record), _key(key) {
    if (!record.is_object()) {
      _copy = record;
      _copy[key] = std::move(value);
      return;
    }
    Json::object_t& members = record.get_ref<Json::object_t&>();
    const auto [it, added] = members.emplace(key, Json());
    _added = added;
    if (!added) _kept = std::move(it->second);
    it->second = std::move(value);
  }
  ~RecordLoan() {
    if (!_copy.is_null() || !_record.is_object()) return;
    Json::object_t& members = _record.get_ref<Json::object_t&>();
    if (_added) members.erase(_key);
    else if (auto it = members.find(_key); it != members.end()) it->second = std::move(_kept);
  }
  RecordLoan(const RecordLoan&) = delete;
  RecordLoan& operator=(const RecordLoan&) = delete;
  const Json& view() const { return _copy.is_null() ? _record : _copy; }

 private:
  Json& _record;
  const char* _key;
  bool _added = false;
  Json _kept;
  Json _copy;
};

}  // namespace

// ---------------------------------------------------------------------------
// Ending a life

void GameState::end_game(const Json& ending, bool chosen) {
  if (!_game_active) return;
  EndingTextVariants::clear_variant_cursor();
  if (!chosen && _try_any_death_save(ending)) return;
  _close_life(ending);
}

bool GameState::_try_any_death_save(const Json& ending) {
  const std::string type = json::get_string(ending, "type");
  // The relic saves first, then the mystic charges, then the exile's last stand.
  return _try_death_saves(type) || _ledgers._try_mystic_shengxi(ending) || _ledgers._try_mystic_huamo(ending) ||
         _ledgers._try_mystic_huisheng(ending) || _ledgers._try_exile_last_stand(ending);
}

void GameState::_close_life(const Json& ending) {
  _game_active = false;
  const auto profile = _profile_view();
  Json judged = ending.is_object() ? ending : Json::object();
  // Marks earned mid-life stay in the record beside the end-of-life ones,
  // each id once. The judges read the list as it stands, so the marks found
  // here join it in place after them, with no copy of the list.
  const Json* listed = json::find(_character, "dao_marks_earned");
  const bool record_holds_list = listed && listed->is_array();
  // Read before the loan: its member may move the record's members.
  std::vector<std::string> seen;
  if (record_holds_list && _dao_mark_evaluator) seen = mark_ids(*listed);
  Json marks = Json::array();
  {
    // The judges read the record with the profile's counters beside it; they
    // change neither, so the count of the ending's text may follow them.
    const RecordLoan loan(_character, "profile_counters", json::get_object(*profile, "meta_counters"));
    const Json& view = loan.view();
    if (_identity_endings) {
      judged = _identity_endings->apply_identity_ending(view, std::move(judged));
      judged = _identity_endings->append_identity_epilogue(view, std::move(judged));
    }
    judged = EndingJudge::true_to_the_life(view, std::move(judged));
    if (_dao_mark_evaluator) {
      Json found = _dao_mark_evaluator->evaluate(view, judged);
      if (found.is_array()) {
        for (Json& mark : found) {
          const std::string id = trimmed_id(mark);
          if (!id.empty() && std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
          if (!id.empty()) seen.push_back(id);
          marks.push_back(std::move(mark));
        }
      }
    }
  }
  record_ending_text_count(json::get_string(judged, "type"));
  // The record keeps the list itself; the tier reads it there.
  Json* earned = &marks;
  if (record_holds_list) {
    Json& list = _character["dao_marks_earned"];
    Json::array_t& members = list.get_ref<Json::array_t&>();
    members.reserve(members.size() + marks.size());
    for (Json& mark : marks) members.push_back(std::move(mark));
    earned = &list;
  }

  judged["fulfillment_tier"] = FulfillmentTierDefinitions::tier_evaluator()->evaluate_tier(_character, judged, *earned);
  _last_ending = std::move(judged);
  const std::string title = json::get_string(_last_ending, "title");
  logf("GameState: 游戏结束 — %s", title.empty() ? std::string("未知结局") : title);
  // The listeners get their own copy; the stored ending stays as judged.
  if (game_ended.connection_count() > 0) {
    Json announced = _last_ending;
    game_ended.emit(announced);
  }
}

Json GameState::get_last_ending() const { return _last_ending.is_object() ? _last_ending : Json::object(); }

void GameState::force_run_cap_ending() {
  if (!_game_active) return;
  end_game(build_ending_with_variants("run_cap"));
}

Json GameState::build_ending_with_variants(std::string_view type_name) {
  if (EndingTextVariants::variants_enabled()) {
    const auto profile = _profile_view();
    const Json* counts = json::find(*profile, "ending_text_counts");
    EndingTextVariants::set_variant_cursor(counts && counts->is_object() ? *counts : Json::object());
  }
  return _build_ending(type_name);
}

bool GameState::record_ending_text_count(std::string_view ending_type) {
  if (!EndingTextVariants::variants_enabled() || !EndingTextVariants::has_pool(ending_type)) return false;
  if (!_profile_access) return false;
  Json profile = _profile_access->get_user_profile();
  Json counts = json::get_object(profile, "ending_text_counts");
  const std::string key(ending_type);
  counts[key] = json::get_int(counts, key) + 1;
  profile["ending_text_counts"] = std::move(counts);
  return _profile_access->save_user_profile(profile);
}

// ---------------------------------------------------------------------------
// The death saves

bool GameState::_try_death_saves(const std::string& type) {
  // The four relic and keepsake saves; end_game tries the origin saves after them.
  if (type == "heng_death") {
    if (_relics.try_consume_relic(JADE, "横死挡劫")) {
      _finish_death_save(2, "死劫临身之际，双鱼玉佩自行碎裂，替你挡下了这一劫。你死里逃生，心有余悸。",
                         demon_chip(2, "心魔 +2"), "千钧一发之际，双鱼玉佩应声碎裂——你死里逃生。");
      return true;
    }
    if (_try_consume_rust_token()) {
      _register_exile_struggle(false);
      _finish_death_save(3,
                         "死劫临身之际，怀中锈铁号牌自行碎裂，替你挡下了这一劫。你死里逃生，把半块铁牌攥进掌心"
                         "——铁牌上那行矿场编号，正巧磨平了。",
                         demon_chip(3, "心魔 +3"), "千钧一发之际，怀中锈铁号牌碎裂——你死里逃生。");
      return true;
    }
    return false;
  }
  if (type == "demon_death") {
    const std::int64_t current = get_stat("inner_demon");
    std::int64_t line = NumericModel::get_inner_demon_warning_threshold();
    if (has_tag(FROST_LOCK_DEMON_TAG)) line += 5;
    const std::int64_t target = std::min(current - NumericModel::get_twin_fish_demon_relief(), line - 1);
    // add_stat holds the stat at 0, so that is what is really taken away.
    const std::int64_t taken = current - std::max<std::int64_t>(0, target);
    _jade_demon_relief = taken;
    const bool spent = _relics.try_consume_relic(JADE, "走火挡劫");
    _jade_demon_relief = -1;
    if (!spent) return false;
    add_stat("inner_demon", target - current);
    _finish_death_save(0,
                       "心火焚身之际，双鱼玉佩应声碎裂，碎玉的寒意震散了噬心魔念。你死里逃生，只觉心口空落落的。",
                       demon_chip(-taken, tfmt("心魔 −%d", taken)),
                       "玉碎惊魂，魔念俱散——双鱼玉佩替你挡下了这场走火之劫。");
    return true;
  }
  if (type == "pursuit_death") {
    if (_try_consume_royal_seal()) {
      _finish_death_save(2,
                         "追兵的刀落到颈侧的刹那，怀中残印骤然发烫，一声脆响——印碎了，你还在。旧国欠你的这条命，"
                         "就此两清；可从此再没有什么，能替你挡在身前。",
                         demon_chip(2, "心魔 +2"), "千钧一发之际，怀中残印碎裂——你死里逃生。");
      return true;
    }
  }
  return false;
}

void GameState::_finish_death_save(std::int64_t demon_delta, const char* entry, const Json& chip,
                                   const char* notice) {
  _keep_lifespan_at_least_one();
  if (demon_delta != 0) add_stat("inner_demon", demon_delta);
  add_history_entry(Json{{"age", get_age()},
                         {"content", entry},
                         {"chips", Json::array({chip})},
                         {"hide_year", false},
                         {"death_save", true}});
  _relic_save_notice = notice;
  character_updated.emit();
}

namespace {

bool give_up_origin_keepsake(GameState& state, const Json& possessions, const char* id, const char* fallback) {
  for (const Json& p : possessions) {
    if (!p.is_object() || json::get_string(p, "id") != id) continue;
    std::string name = json::get_string(p, "name");
    return state.remove_possession(name.empty() ? fallback : name);
  }
  return false;
}

}  // namespace

bool GameState::_try_consume_rust_token() {
  if (get_origin_id() != OriginDefinitions::ORIGIN_EXILE_PEOPLE) return false;
  return give_up_origin_keepsake(*this, json::array_ref(_character, "possessions"), RUST_TOKEN_ID, RUST_TOKEN_NAME);
}

bool GameState::_try_consume_royal_seal() {
  if (get_origin_id() != OriginDefinitions::ORIGIN_ROYAL_ORPHAN) return false;
  return give_up_origin_keepsake(*this, json::array_ref(_character, "possessions"), ROYAL_SEAL_ID, ROYAL_SEAL_NAME);
}

void GameState::_register_exile_struggle(bool uses_realm_quota) {
  if (get_origin_id() != OriginDefinitions::ORIGIN_EXILE_PEOPLE) return;
  Json& ledger = _character["black_market_ledger"];
  if (!ledger.is_object()) ledger = Json::object();
  ledger["struggles"] = json::get_int(ledger, "struggles") + 1;
  if (uses_realm_quota) ledger["realm_struggles"] = json::get_int(ledger, "realm_struggles") + 1;
  Json& realms = ledger["struggle_realms"];
  if (!realms.is_object()) realms = Json::object();
  const std::string realm = std::to_string(get_realm_index());
  realms[realm] = json::get_int(realms, realm) + 1;
  record_dao_counter("exile.struggle");
  const std::int64_t need = NumericModel::get_origin_exile_last_stand_struggle_threshold();
  if (json::get_int(ledger, "struggles") >= need && static_cast<std::int64_t>(realms.size()) >= need &&
      !has_tag("活成恶鬼"))
    add_tag("活成恶鬼", "suo");
}

// ---------------------------------------------------------------------------
// The twin-fish revivals

bool GameState::_twin_fish_revival(const char* reason, const char* entry) {
  if (!_relics.try_consume_relic(JADE, reason)) return false;
  const std::int64_t years = NumericModel::get_twin_fish_revival_years();
  // The jade's years may go past the usual cap on the hard age limit.
  _overdraw_cap_exempt = true;
  add_stat("lifespan", years);
  _overdraw_cap_exempt = false;
  add_history_entry(Json{{"age", get_age()},
                         {"content", entry},
                         {"chips", Json::array({Json{{"kind", "stat"},
                                                     {"text", tfmt("寿元 +%d", years)},
                                                     {"stat", "lifespan"},
                                                     {"delta", years}}})},
                         {"hide_year", false}});
  return true;
}

bool GameState::_try_twin_fish_lifespan_revival() {
  return _twin_fish_revival("寿元耗尽", "灯火将熄之际，双鱼玉佩迸作清光，替你向天命讨回一甲子阳寿。");
}

bool GameState::try_twin_fish_breakthrough_revival() {
  return _twin_fish_revival(
      "破境挡劫", "反噬真元倒卷之际，双鱼玉佩碎作清光裹身，硬生生把你从鬼门关前拽了回来，又续得一甲子寿数。");
}

}  // namespace xianlu
