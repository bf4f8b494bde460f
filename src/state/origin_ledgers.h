#pragma once
// OriginLedgers: the origin ledgers of the life in progress (one family per
// origin, and the mystic root's charges). They live in the character record
// GameState owns; this class is their only writer.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

class GameState;

class OriginLedgers {
 public:
  explicit OriginLedgers(GameState& game) : _game(game) {}
  OriginLedgers(const OriginLedgers&) = delete;
  OriginLedgers& operator=(const OriginLedgers&) = delete;

  // Reader copies: the stored ledger, else the owner's defaults (not stored), else {}.
  Json get_herb_ledger() const;
  Json get_incense_ledger() const;
  Json get_talisman_ledger() const;
  Json get_resolve_ledger() const;
  Json get_royal_seal_ledger() const;
  Json get_homeland_ledger() const;
  Json get_cangzhuo_ledger() const;
  Json get_clan_ledger() const;
  Json get_black_market_ledger() const;
  // The reader of a ledger by its record key ("talisman_ledger"...); {} for any other key.
  Json get_origin_ledger(std::string_view ledger_key) const;
  // The record a life of the ledger's owning origin opens it with; {} for any other key.
  static const Json& opening_ledger(std::string_view ledger_key);
  // The same ledger read in place, valid until the character record next changes.
  const Json& origin_ledger_ref(std::string_view ledger_key) const;
  const Json& mystic_ledger_ref() const;
  // The displayed ledgers of the current origin, by display key.
  Json get_origin_ledger_bundle() const;
  // The realm-end close of the origin's ledgers (the realm left is still current).
  void close_origin_realm_ledgers();
  // Mystic root.
  Json get_mystic_ledger() const;
  bool consume_mystic(std::string_view kind);
  bool consume_mystic_ganying(std::string_view target);
  std::int64_t get_mystic_jiehui_pool() const;
  void add_mystic_jiehui_pool(std::int64_t amount);
  std::int64_t apply_xuan_jiehui_refund(std::int64_t failure_lifespan);
  // Herbs.
  struct BrewResult {
    bool ok = false;
    bool master_granted = false;
  };
  void add_herb(std::string_view color, std::int64_t n);
  void add_toxin(std::int64_t n);
  void clear_herb_toxin();
  bool herb_toxin_ever() const;
  bool herb_recipe_affordable(std::string_view recipe_id) const;
  BrewResult try_brew(std::string_view recipe_id);
  // Incense and talismans.
  void add_incense(std::int64_t n);
  void add_neglect(std::int64_t n = 1);
  void relieve_neglect();
  void clear_incense_debt();
  bool spend_incense(std::int64_t n);
  bool can_consume_miracle() const;
  bool try_consume_miracle();
  bool add_talisman(std::string_view kind, std::int64_t n = 1);
  bool try_consume_talisman(std::string_view kind);
  void set_ordination_title(std::string_view title_id);
  bool change_ordination_title(std::string_view title_id);
  void reset_name_breach();
  void mark_daoist_breach_asked();
  // Resolve and the desperation boost.
  void add_resolve(std::int64_t n);
  bool try_consume_resolve(std::int64_t n, std::string_view purpose = "");
  std::int64_t burn_resolve_for_breakthrough();
  bool can_burn_resolve(std::int64_t minimum = 3) const;
  bool fuel_demon_desperation();
  void add_demon_desperation_boost(double delta);
  double take_demon_desperation_boost();
  // Royal seal.
  bool has_royal_seal() const;
  bool try_reveal_royal_seal();
  void add_royal_hunt_stage(std::int64_t n = 1);
  bool try_call_retainer();
  void clear_royal_obligation();
  void relieve_royal_obligation(std::int64_t n);
  void hide_royal_seal();
  // Homeland.
  void add_homeland_years(std::int64_t n);
  void relieve_homeland_decay(std::int64_t n);
  void record_homeland_visit(std::string_view kind);
  void add_informed_fail();
  void heal_homeland_injuries();
  // Hidden talent.
  void add_cangzhuo_expectation(std::int64_t delta);
  bool try_cangzhuo();
  void clear_cangzhuo_streak();
  // Clan.
  void add_clan_favor(std::int64_t weight = 1);
  void do_clan_edict(std::int64_t debt_relief = 1);
  bool ransom_clan_debt(std::int64_t points);
  void sever_clan_ties();
  // Black market.
  void add_black_market_deal(std::int64_t stain_cost = 1);
  void add_stain(std::int64_t n);
  void relieve_stains(std::int64_t n);
  void clear_black_market_stains();
  void record_cleanse();
  std::int64_t black_market_stains() const;

 private:
  friend class GameState;
  friend class BreakthroughOutcomes;
  // The stored ledger for its owner (defaults stored first), else a scratch {}.
  Json& _origin_ledger_mut(std::string_view key);
  Json& _herb_ledger_mut() { return _origin_ledger_mut("herb_ledger"); }
  Json& _incense_ledger_mut() { return _origin_ledger_mut("incense_ledger"); }
  Json& _talisman_ledger_mut() { return _origin_ledger_mut("talisman_ledger"); }
  Json& _resolve_ledger_mut() { return _origin_ledger_mut("resolve_ledger"); }
  Json& _royal_seal_ledger_mut() { return _origin_ledger_mut("royal_seal_ledger"); }
  Json& _homeland_ledger_mut() { return _origin_ledger_mut("homeland_ledger"); }
  Json& _cangzhuo_ledger_mut() { return _origin_ledger_mut("cangzhuo_ledger"); }
  Json& _clan_ledger_mut() { return _origin_ledger_mut("clan_ledger"); }
  Json& _black_market_ledger_mut() { return _origin_ledger_mut("black_market_ledger"); }
  void _refresh_mystic_markers();
  std::int64_t _payout_mystic_jiehui_pool();
  bool _try_mystic_shengxi(const Json& ending);
  bool _try_mystic_huamo(const Json& ending);
  bool _try_mystic_huisheng(const Json& ending);
  std::int64_t _herb_toxin_threshold() const;
  void _refresh_herb_toxin_markers();
  bool _has_pihu_demon_heart() const;
  std::int64_t _incense_neglect_threshold() const;
  void _close_daoist_ledgers_on_realm_end();
  void _refresh_resolve_markers();
  void _close_resolve_ledger_on_realm_end();
  void _close_royal_seal_ledger_on_realm_end(std::int64_t new_realm);
  void _refresh_homeland_markers();
  void _refresh_cangzhuo_markers();
  void _close_cangzhuo_ledger_on_realm_end();
  void _refresh_clan_debt_stain();
  void _close_clan_ledger_on_realm_end();
  void _close_black_market_ledger_on_realm_end();
  bool _try_exile_last_stand(const Json& ending);
  std::string _apply_single_root_dividend(std::int64_t target_realm);

  GameState& _game;
  Json _ledger_scratch = Json::object();
};

}  // namespace xianlu
