#pragma once
// SandEconomy: reincarnation sand, the currency across lives. Crediting it
// (with the income events), the one-time claims of the about page and the
// update log, charging a new life's paid choices, early unlocks, and the
// rewarded-ad flow with its daily counter. Every transaction reads the
// profile, changes a copy and writes it once; a refused one writes nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/signal.h"

namespace xianlu {

class SaveManager;

// Sand added to a profile copy, cut to the room below the cap unless exempt.
struct SandCredit {
  std::int64_t granted = 0;
  bool capped = false;
  std::int64_t balance_after = 0;

  static SandCredit add_to(Json& profile, std::int64_t amount, bool cap_exempt);
};

class SandEconomy {
 public:
  static constexpr double SAND_AD_VERIFY_GRACE_SEC = 2.5;

  // The profile, the clock, the last error and the platform are the manager's.
  explicit SandEconomy(SaveManager& saves);
  SandEconomy(const SandEconomy&) = delete;
  SandEconomy& operator=(const SandEconomy&) = delete;

  // Sand from a rewarded ad was credited (the granted record).
  Signal<const Json&> sand_ad_granted;
  // A rewarded-ad request was refused or failed (the result record).
  Signal<const Json&> sand_ad_result;

  // Credits sand with the income events: {ok, granted, source, capped, meta_progression} or {ok false, error}.
  Json grant_reincarnation_sand(std::int64_t amount, const std::string& source = "", bool cap_exempt = false);
  bool is_sand_storage_capped();

  bool has_claimed_about_sand();
  bool has_claimed_update_sand(std::string_view version);
  // One-time claims: {ok, granted, capped} or {ok false, reason}.
  Json claim_about_sand();
  Json claim_update_sand(std::string_view version);

  // Charges a new life's paid choices, all or nothing.
  Json consume_run_enables(const Json& raw_requests);
  static Json normalize_run_enable_requests(const Json& raw_requests);
  Json purchase_early_unlock(std::string_view category, std::string_view content_id);

  // A rewarded ad for sand at a placement; in the no-ad build the sand is
  // credited (and sand_ad_granted emitted) before this returns.
  Json request_sand_ad(const std::string& placement, std::int64_t reward_amount = -1);
  Json get_ad_sand_daily_state();
  // The platform's rewarded-ad results.
  void on_sand_ad_result(const Json& result);
  // One frame: the grace times of closed ads.
  void process_frame();
  // Today as the local date text of the clock, "YYYY-MM-DD".
  std::string today() const;
  // Tests play the ad path of a build with ads (this build credits at once).
  void set_sand_ad_no_play_for_tests(bool no_play) { _sand_ad_no_play = no_play; }

 private:
  // sand_income when sand was credited, sand_income_capped when the cap cut it.
  static void _report_sand_income(const std::string& source, const SandCredit& credit);
  // The same grant without the events.
  Json _store_grant(std::int64_t amount, const std::string& source, bool cap_exempt);
  // A one-time claim: the sand and its flag in one save.
  Json _claim_once(const std::string& source, std::int64_t reward, const std::function<void(Json& meta)>& mark_claimed);
  std::int64_t _today_ad_count();
  void _on_verify_grace_expired(const std::string& placement);

  SaveManager& _saves;
  // The rewarded-ad flow, per placement.
  std::map<std::string, std::int64_t> _sand_ad_inflight;
  std::map<std::string, bool> _sand_ad_video_complete;
  std::map<std::string, double> _sand_ad_grace_pending;  // placement -> when the grace ends
  bool _sand_ad_no_play;
};

}  // namespace xianlu
