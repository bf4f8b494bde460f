// SandEconomy: the sand transactions; each writes the profile once.

#include "economy/sand_economy.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "core/format.h"
#include "core/text.h"
#include "hooks/archive_hooks.h"
#include "numeric/numeric_model_breakthrough.h"
#include "progression/meta_progression_definitions.h"
#include "state/platform_sink.h"
#include "store/save_manager.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

namespace {

constexpr const char* RUN_ENABLE_FAILED = "局外养成事务失败";
constexpr const char* NOT_ENOUGH_PROGRESS = "道痕进度不足";
constexpr const char* SAME_POSSESSION_TWICE = "同一所持不能重复启用";
constexpr const char* NOT_ENOUGH_SAND = "轮回沙不足";

// Only the listed placements count towards the daily ad cap; a watch at any other placement
// neither reads nor raises the day's count.
bool is_counted_placement(std::string_view placement) {
  for (auto p : MPD::AD_SAND_DAILY_CAP_PLACEMENTS)
    if (p == placement) return true;
  return false;
}

// `watch` is the 1-based number of the watch within the day, so callers pass the stored count plus
// one.
bool is_bonus_watch(std::int64_t watch) {
  for (auto w : MPD::AD_SAND_BONUS_WATCHES)
    if (w == watch) return true;
  return false;
}

// The amount of the given watch of the day (1-based).
std::int64_t watch_amount(std::int64_t watch) {
  return is_bonus_watch(watch) ? MPD::AD_SAND_BONUS_AMOUNT : MPD::FAKE_AD_SAND_REWARD;
}

std::int64_t sand_balance_of(const Json& profile) {
  return json::get_int(json::object_ref(profile, "meta_progression"), "reincarnation_sand", 0);
}

}  // namespace

// The no-play mode starts from the configured constant; while it is on, `request_sand_ad` grants
// at once without asking the platform for an ad.
SandEconomy::SandEconomy(SaveManager& saves) : _saves(saves), _sand_ad_no_play(MPD::SAND_AD_NO_PLAY_MODE) {}

// --- crediting ---

SandCredit SandCredit::add_to(Json& profile, std::int64_t amount, bool cap_exempt) {
  // Changes only the profile passed in; saving it is the caller's job, which lets a caller put its
  // own flag or counter into the same save.
  SandCredit out;
  Json& meta = json::ensure_object(profile, "meta_progression");
  const std::int64_t balance = json::get_int(meta, "reincarnation_sand", 0);
  // A negative amount becomes 0, so a credit can't lower the balance.
  out.granted = std::max<std::int64_t>(0, amount);
  if (!cap_exempt) {
    // An exempt credit can leave the balance above the cap. The room is then held at 0, so a later
    // capped credit adds nothing instead of taking sand away. With room for 3, a credit of 5
    // grants 3 and sets `capped`.
    const std::int64_t room = std::max<std::int64_t>(0, MPD::REINCARNATION_SAND_CAP - balance);
    if (out.granted > room) {
      out.granted = room;
      out.capped = true;
    }
  }
  meta["reincarnation_sand"] = saturating_add(balance, out.granted);
  out.balance_after = json::get_int(meta, "reincarnation_sand");
  return out;
}

// A credit cut down in part sends both events: 3 granted out of 5 is income and also a capped
// income. One cut to nothing sends only the capped event.
void SandEconomy::_report_sand_income(const std::string& source, const SandCredit& credit) {
  Json properties{{"source", source}, {"sand_amount", credit.granted}, {"balance_after", credit.balance_after}};
  if (credit.granted > 0) PlatformSink::track_event("sand_income", properties);
  if (credit.capped) PlatformSink::track_event("sand_income_capped", properties);
}

// Works on its own copy of the profile and saves only if sand was really added. It sends no event
// itself; `grant_reincarnation_sand` does that from the returned result.
Json SandEconomy::_store_grant(std::int64_t amount, const std::string& source, bool cap_exempt) {
  Json profile = _saves.profile_store().get_user_profile();
  if (amount <= 0)
    return Json{{"ok", true}, {"granted", 0}, {"meta_progression", json::get_object(profile, "meta_progression")}};
  SandCredit credit = SandCredit::add_to(profile, amount, cap_exempt);
  Json out{{"ok", true}, {"granted", credit.granted}, {"source", source}, {"capped", credit.capped}};
  if (credit.granted <= 0) {
    out["capped"] = true;
    out["meta_progression"] = json::get_object(profile, "meta_progression");  // nothing was added
    return out;
  }
  if (!_saves.profile_store().save_user_profile(profile))
    return Json{{"ok", false}, {"error", _saves.get_last_error()}};
  // Read back from the store after the save, so the caller gets the progression as stored and not
  // the local copy.
  out["meta_progression"] = _saves.profile_store().get_meta_progression_profile();
  return out;
}

Json SandEconomy::grant_reincarnation_sand(std::int64_t amount, const std::string& source, bool cap_exempt) {
  // Nothing to grant counts as success, and neither a save nor an event follows.
  if (amount <= 0)
    return Json{
        {"ok", true}, {"granted", 0}, {"meta_progression", _saves.profile_store().get_meta_progression_profile()}};
  Json result = _store_grant(amount, source, cap_exempt);
  // Only a successful result is reported. A full store is also "ok", with 0 granted and `capped`
  // set, so it still sends the capped event.
  if (json::get_bool(result, "ok")) {
    SandCredit credit;
    credit.granted = json::get_int(result, "granted");
    credit.capped = json::get_bool(result, "capped");
    credit.balance_after = json::get_int(json::object_ref(result, "meta_progression"), "reincarnation_sand");
    _report_sand_income(source, credit);
  }
  return result;
}

bool SandEconomy::is_sand_storage_capped() {
  // The view is kept in a local variable for as long as references into the profile are used.
  const ProfileStore::View profile = _saves.profile_store().get_user_profile_view();
  return sand_balance_of(*profile) >= MPD::REINCARNATION_SAND_CAP;
}

// --- the about page and the update log ---

bool SandEconomy::has_claimed_about_sand() {
  const ProfileStore::View profile = _saves.profile_store().get_user_profile_view();
  return json::get_bool(json::object_ref(*profile, "meta_progression"), MPD::ABOUT_PAGE_SAND_FLAG, false);
}

bool SandEconomy::has_claimed_update_sand(std::string_view version) {
  if (version.empty()) return false;
  const ProfileStore::View profile = _saves.profile_store().get_user_profile_view();
  // A single version is remembered, so the claim opens again as soon as the version asked about
  // differs from the one stored.
  return json::get_string(json::object_ref(*profile, "meta_progression"), MPD::UPDATE_SAND_VERSION_KEY) == version;
}

// The flag goes into the same save as the sand, so a claim never pays twice.
Json SandEconomy::_claim_once(const std::string& source, std::int64_t reward,
                              const std::function<void(Json& meta)>& mark_claimed) {
  // Callers check beforehand whether the claim was already made; this function doesn't check it
  // again.
  Json profile = _saves.profile_store().get_user_profile();
  SandCredit credit = SandCredit::add_to(profile, reward, false);
  if (credit.granted <= 0) {
    _report_sand_income(source, credit);  // the cap cut it all: reported, and the claim stays open
    return Json{{"ok", true}, {"granted", 0}, {"capped", true}};
  }
  // A partly cut reward still uses up the claim: with a reward of 5 and room for 3, the player
  // gets 3 and the flag is set. Only a reward cut to 0 leaves it open.
  mark_claimed(json::ensure_object(profile, "meta_progression"));
  if (!_saves.profile_store().save_user_profile(profile))
    return Json{{"ok", false}, {"reason", "save_failed"}, {"error", _saves.get_last_error()}, {"granted", 0}};
  _report_sand_income(source, credit);
  return Json{{"ok", true}, {"granted", credit.granted}, {"capped", credit.capped}};
}

Json SandEconomy::claim_about_sand() {
  if (has_claimed_about_sand()) return Json{{"ok", false}, {"reason", "claimed"}};
  return _claim_once("about_page", MPD::ABOUT_PAGE_SAND_REWARD,
                     [](Json& meta) { meta[MPD::ABOUT_PAGE_SAND_FLAG] = true; });
}

Json SandEconomy::claim_update_sand(std::string_view version) {
  const std::string v(version);
  // An empty version is turned away here, because `has_claimed_update_sand` answers false for it
  // and the claim would otherwise go on.
  if (v.empty() || has_claimed_update_sand(v)) return Json{{"ok", false}, {"reason", "claimed"}};
  return _claim_once("update_log", MPD::UPDATE_SAND_REWARD,
                     [&v](Json& meta) { meta[MPD::UPDATE_SAND_VERSION_KEY] = v; });
}

// --- charging a new life ---

Json SandEconomy::normalize_run_enable_requests(const Json& raw_requests) {
  std::vector<const Json*> raw;
  if (raw_requests.is_array()) {
    for (const Json& r : raw_requests) raw.push_back(&r);
  } else if (raw_requests.is_object()) {
    for (auto it = raw_requests.begin(); it != raw_requests.end(); ++it) raw.push_back(&it.value());
  }
  Json out = Json::array();
  for (const Json* r : raw) {
    if (!r->is_object()) continue;
    std::string kind = text::trim(json::get_string(*r, "kind"));
    // A request without a kind is content. A kind other than "feature" and "yize_rent" also ends
    // in the content branch, but its output always says "content".
    if (!json::has(*r, "kind")) kind = "content";
    if (kind == "feature") {
      std::string feature = text::trim(json::get_string(*r, "feature_id"));
      if (!feature.empty()) out.push_back(Json{{"kind", "feature"}, {"feature_id", feature}});
    } else if (kind == "yize_rent") {
      std::string target = text::trim(json::get_string(*r, "target"));
      if (std::find(ProfileStore::YIZE_TARGETS.begin(), ProfileStore::YIZE_TARGETS.end(), target) ==
          ProfileStore::YIZE_TARGETS.end())
        continue;
      // Layers are held between 1 and 6, so a missing count asks for 1 and a count of 9 asks for
      // 6.
      out.push_back(Json{{"kind", "yize_rent"},
                         {"target", target},
                         {"layers", clamp_low_first<std::int64_t>(json::get_int(*r, "layers", 0), 1, 6)}});
    } else {
      std::string category = MPD::normalize_category(text::trim(json::get_string(*r, "category")));
      // The id may come as `content_id` or, failing that, as `id`; `content_id` wins when both are
      // present.
      const Json* id_value = json::find(*r, "content_id");
      if (!id_value) id_value = json::find(*r, "id");
      std::string id = MPD::normalize_content_id(category, id_value ? json::loose_text(*id_value) : "");
      if (category.empty() || id.empty()) continue;
      Json request{{"kind", "content"}, {"category", category}, {"content_id", id}};
      // The slot is passed on only if the request had one, and a negative slot becomes 0.
      if (const Json* slot = json::find(*r, "slot")) request["slot"] = std::max<std::int64_t>(0, json::to_int(*slot));
      out.push_back(std::move(request));
    }
  }
  return out;
}

// Prices the whole batch first and touches the profile copy only afterwards, so one failing
// request means that nothing is charged. The stacks and the new balance are then stored in a
// single save, and the spend events follow it.
Json SandEconomy::consume_run_enables(const Json& raw_requests) {
  const Json requests = normalize_run_enable_requests(raw_requests);
  if (requests.empty())
    return Json{{"ok", true},
                {"spent", 0},
                {"meta_progression", _saves.profile_store().get_meta_progression_profile()},
                {"requests", Json::array()}};
  // Every failure also becomes the manager's last error; a blank message is replaced by the
  // general one, so the caller always has a text to show.
  auto fail = [this](const std::string& message) {
    std::string error = text::trim(message).empty() ? RUN_ENABLE_FAILED : message;
    _saves._set_last_error(error);
    return Json{{"ok", false}, {"error", error}};
  };

  Json profile = _saves.profile_store().get_user_profile();
  const Json meta = json::get_object(profile, "meta_progression");
  const std::int64_t progress = json::get_int(meta, "dao_progress", 0);
  const std::vector<std::string> latched = MPD::latched_keys_of(meta);
  const std::int64_t largest_stack = std::max<std::int64_t>(1, NumericModel::get_yize_max_stacks());
  const Json& stacks = json::object_ref(profile, "yize_stacks");

  Json charged = Json::array();
  std::map<std::string, std::int64_t> rented;  // target -> layers charged in this batch
  std::vector<std::string> charged_possessions;
  std::int64_t total = 0;
  for (const Json& request : requests) {
    const std::string kind = json::get_string(request, "kind");
    if (kind == "feature") {
      const std::string feature = json::get_string(request, "feature_id");
      if (!MPD::is_feature_unlocked(feature, progress, latched)) return fail(NOT_ENOUGH_PROGRESS);
      // Features are checked for progress but never enter `charged`, so they don't appear in the
      // returned requests.
      continue;  // features are never priced
    }
    if (kind == "yize_rent") {
      const std::string target = json::get_string(request, "target");
      // Layers charged earlier in this batch count as held, so two requests for one target can't
      // pass the limit together. If the limit were 5 with 3 held, a first request for 1 would
      // leave room for 1, and a second for 4 would be cut to that 1.
      const std::int64_t held = json::get_int(stacks, target, 0) + rented[target];
      const std::int64_t room = std::max<std::int64_t>(0, largest_stack - held);
      const std::int64_t layers = std::min(std::max<std::int64_t>(0, json::get_int(request, "layers")), room);
      // A target already at its limit is skipped without an error and costs nothing.
      if (layers <= 0) continue;
      Json entry = request;
      entry["layers"] = layers;
      entry["cost"] = layers * MPD::YIZE_RENT_SAND_PER_LAYER;
      rented[target] += layers;
      total += layers * MPD::YIZE_RENT_SAND_PER_LAYER;
      charged.push_back(std::move(entry));
      continue;
    }
    const std::string category = json::get_string(request, "category");
    const std::string id = json::get_string(request, "content_id");
    // The progress check comes before the free check, so free content must be unlocked too.
    if (!MPD::is_content_progress_unlocked(category, id, progress, latched)) return fail(NOT_ENOUGH_PROGRESS);
    if (MPD::is_free_content(category, id)) continue;
    // "none" is no real possession, so it may be repeated in a batch.
    const bool possession = category == MPD::CATEGORY_POSSESSION && id != "none";
    if (possession &&
        std::find(charged_possessions.begin(), charged_possessions.end(), id) != charged_possessions.end())
      return fail(SAME_POSSESSION_TWICE);
    const std::int64_t price = MPD::get_content_enable_cost(category, id);
    if (price <= 0) continue;
    // Noted only once it has a price, so repeating a possession that costs nothing doesn't fail
    // the batch.
    if (possession) charged_possessions.push_back(id);
    Json entry = request;
    entry["cost"] = price;
    total += price;
    charged.push_back(std::move(entry));
  }
  // A batch with nothing to pay succeeds without a save, and its request list comes back empty
  // even if it held unlocked features or free content.
  if (total <= 0) return Json{{"ok", true}, {"spent", 0}, {"meta_progression", meta}, {"requests", Json::array()}};

  const std::int64_t balance = json::get_int(meta, "reincarnation_sand", 0);
  // The balance is compared with the sum of the batch, not item by item: with 10 sand, two items
  // at 6 each are both refused.
  if (balance < total) return fail(NOT_ENOUGH_SAND);
  Json& stored_meta = profile["meta_progression"];
  stored_meta["reincarnation_sand"] = balance - total;
  Json& stored_stacks = json::ensure_object(profile, "yize_stacks");
  // Looking up `rented[target]` above creates an entry of 0 even for a request that was then
  // skipped; such entries must not write a stack.
  for (const auto& [target, layers] : rented)
    if (layers > 0) stored_stacks[target] = json::get_int(stored_stacks, target, 0) + layers;
  if (!_saves.profile_store().save_user_profile(profile)) return fail(_saves.get_last_error());

  const Json after = _saves.profile_store().get_meta_progression_profile();
  // Every event of the batch carries the balance after the whole batch, not a running balance
  // after each item.
  const std::int64_t balance_after = json::get_int(after, "reincarnation_sand");
  for (const Json& entry : charged) {
    // A rent has no content id or category, so its target serves as the item and its kind as the
    // category.
    std::string item = json::get_string(entry, "content_id");
    if (item.empty()) item = json::get_string(entry, "target");
    if (item.empty()) item = json::get_string(entry, "feature_id");
    std::string category = json::get_string(entry, "category");
    if (category.empty()) category = json::get_string(entry, "kind");
    PlatformSink::track_event("meta_spend", Json{{"item", item},
                                                 {"category", category},
                                                 {"cost_sand", json::get_int(entry, "cost")},
                                                 {"balance_after", balance_after}});
  }
  return Json{{"ok", true}, {"spent", total}, {"meta_progression", after}, {"requests", charged}};
}

// Pays sand to open one piece of content ahead of its progress. The price and the latched key go
// into one save, so neither is stored without the other. The refusals run from no price, through
// already open, to too little sand.
Json SandEconomy::purchase_early_unlock(std::string_view category, std::string_view content_id) {
  const std::string c = MPD::normalize_category(category);
  const std::string id = MPD::normalize_content_id(c, content_id);
  Json profile = _saves.profile_store().get_user_profile();
  // A copy taken before any change, so each refusal, a failed save included, returns the
  // progression as it stood before the purchase.
  const Json meta = json::get_object(profile, "meta_progression");
  auto refuse = [&meta](const char* reason) {
    return Json{{"ok", false}, {"reason", reason}, {"meta_progression", meta}};
  };
  const std::int64_t price = MPD::get_content_early_unlock_cost(c, id);
  if (price <= 0) return refuse("not_purchasable");
  const std::int64_t progress = json::get_int(meta, "dao_progress", 0);
  // The latched keys count as unlocked here as well as progress, which keeps content from being
  // paid for twice.
  if (MPD::is_content_progress_unlocked(c, id, progress, MPD::latched_keys_of(meta))) return refuse("already_unlocked");
  const std::int64_t balance = json::get_int(meta, "reincarnation_sand", 0);
  if (balance < price) {
    Json out = refuse("insufficient_sand");
    out["cost"] = price;
    return out;
  }
  Json& stored = profile["meta_progression"];
  stored["reincarnation_sand"] = balance - price;
  Json& latched = json::ensure_array(stored, MPD::MILESTONE_LATCHED_KEYS);
  // The key is built from the normalized category and id, so different spellings of one item lead
  // to the same key.
  latched.push_back(tfmt("content:%s:%s", c, id));
  if (!_saves.profile_store().save_user_profile(profile)) return refuse("save_failed");
  const Json after = _saves.profile_store().get_meta_progression_profile();
  PlatformSink::track_event("meta_spend", Json{{"item", id},
                                               {"category", c},
                                               {"cost_sand", price},
                                               {"balance_after", json::get_int(after, "reincarnation_sand")}});
  return Json{{"ok", true}, {"spent", price}, {"meta_progression", after}};
}

// --- rewarded ads ---

std::string SandEconomy::today() const {
  // Uses the device's local time zone, so the ad day changes at local midnight. The fixed
  // zero-padded form lets days be compared as plain text.
  std::time_t now = static_cast<std::time_t>(_saves._now());
  std::tm local{};
  localtime_r(&now, &local);
  return tfmt("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::int64_t SandEconomy::_today_ad_count() {
  ProfileStore::View view = _saves.profile_store().get_user_profile_view();
  const Json& meta = json::object_ref(*view, "meta_progression");
  // A count stored under another day reads as 0. Nothing is reset here; the old day and count stay
  // until the next counted watch overwrites them.
  if (json::get_string(meta, MPD::AD_SAND_DAY_KEY) != today()) return 0;
  return std::max<std::int64_t>(0, json::get_int(meta, MPD::AD_SAND_COUNT_KEY, 0));
}

Json SandEconomy::get_ad_sand_daily_state() {
  const std::int64_t count = _today_ad_count();
  const std::int64_t cap = MPD::AD_SAND_DAILY_CAP;
  // `next_watch_amount` is for the watch after those counted: with a count of 2 it is the amount
  // of watch 3. It is filled in even when `capped` is true and no such watch can start.
  return Json{{"date", today()},
              {"count", count},
              {"cap", cap},
              {"remaining", std::max<std::int64_t>(0, cap - count)},
              {"next_watch_amount", watch_amount(count + 1)},
              {"capped", count >= cap}};
}

// Admits one request per placement at a time, fixes the amount to be paid, then asks the platform.
// The sand itself is credited later in `on_sand_ad_result`, once the reward is verified.
Json SandEconomy::request_sand_ad(const std::string& placement, std::int64_t reward_amount) {
  // A refusal goes out both as the return value and through the signal, so listeners hear of it as
  // well as the caller.
  auto refuse = [&](const char* code) {
    Json out{{"ok", false}, {"code", code}, {"placement", placement}};
    sand_ad_result.emit(out);
    return out;
  };
  if (_sand_ad_inflight.count(placement)) return refuse("rewarded_ad_request_pending");
  if (is_sand_storage_capped()) return refuse("sand_storage_capped");
  std::int64_t amount = reward_amount;
  if (is_counted_placement(placement)) {
    const std::int64_t count = _today_ad_count();
    if (count >= MPD::AD_SAND_DAILY_CAP) {
      PlatformSink::track_event("rewarded_ad_cap_rejected",
                                Json{{"placement", placement}, {"count", count}, {"cap", MPD::AD_SAND_DAILY_CAP}});
      return refuse("rewarded_ad_daily_cap_reached");
    }
    // A positive amount from the caller is kept; otherwise a counted placement pays by the number
    // of the watch about to start, so bonus watches apply. Uncounted placements get the plain
    // reward below.
    if (amount <= 0) amount = watch_amount(count + 1);
  }
  if (amount <= 0) amount = MPD::FAKE_AD_SAND_REWARD;
  _sand_ad_video_complete.erase(placement);
  // Must be set before either path below, because `on_sand_ad_result` ignores a verified reward
  // that has no entry here, and in no-play mode it is called at once.
  _sand_ad_inflight[placement] = amount;

  if (_sand_ad_no_play) {
    Json verified{{"ok", true},
                  {"code", "reward_verified"},
                  {"placement", placement},
                  {"reward_name", "轮回沙"},
                  {"reward_amount", amount},
                  {"provider", "no_ad_grant"},
                  {"no_ad_mode", true}};
    // Takes the same route as a real ad, so caps, counting, saving and signals work alike in both
    // modes.
    on_sand_ad_result(verified);
    return verified;
  }
  Json answer = _saves.platform() ? _saves.platform()->request_rewarded_ad(placement, amount)
                                  : Json{{"ok", false}, {"code", "rewarded_ad_unavailable"}, {"placement", placement}};
  // A request the platform turned down must not stay in flight, or every later one for this
  // placement would be refused as pending.
  if (!json::get_bool(answer, "ok")) _sand_ad_inflight.erase(placement);
  return answer;
}

// Takes the steps of an ad as they come in. Progress codes are ignored, a finished video is noted,
// a verified reward is paid, and a close after a finished video starts a wait. Whatever is left
// ends the attempt as failed.
void SandEconomy::on_sand_ad_result(const Json& result) {
  if (!result.is_object()) return;
  const std::string code = json::get_string(result, "code");
  const std::string placement = json::get_string(result, "placement");
  if (code == "rewarded_ad_request_queued" || code == "rewarded_ad_shown" || code == "rewarded_ad_clicked" ||
      code == "rewarded_ad_valid_show")
    return;
  if (code == "rewarded_ad_video_complete") {
    _sand_ad_video_complete[placement] = true;
    return;
  }
  if (code == "reward_verified") {
    auto inflight = _sand_ad_inflight.find(placement);
    if (inflight == _sand_ad_inflight.end()) return;  // credited already, or never asked
    // The amount fixed at the request is paid, not the one in the result, which goes only to
    // analytics.
    const std::int64_t amount = inflight->second > 0 ? inflight->second : MPD::FAKE_AD_SAND_REWARD;
    // Removed before the credit, so a second verification for the same request finds nothing and
    // pays nothing.
    _sand_ad_inflight.erase(inflight);
    const bool counted = is_counted_placement(placement);

    // The watch is counted in the same save as its sand, so the daily cap holds.
    Json profile = _saves.profile_store().get_user_profile();
    SandCredit credit = SandCredit::add_to(profile, amount, false);
    std::int64_t watch = 0;
    if (counted) {
      // Counted afresh from the store, so a watch that ends on a new day is number 1 of that day
      // even if it was requested the day before.
      watch = _today_ad_count() + 1;
      Json& meta = profile["meta_progression"];
      meta[MPD::AD_SAND_DAY_KEY] = today();
      meta[MPD::AD_SAND_COUNT_KEY] = watch;
    }
    // A counted watch is saved even when the cap left no sand to add, because it still uses up one
    // of the day's watches. An uncounted one with nothing granted has nothing to save.
    if ((credit.granted > 0 || counted) && !_saves.profile_store().save_user_profile(profile)) {
      Json failed = result;
      failed["code"] = "sand_grant_failed";
      std::string error = _saves.get_last_error();
      failed["error"] = error.empty() ? "轮回沙发放失败" : error;
      sand_ad_result.emit(failed);
      return;
    }
    if (credit.granted <= 0) credit.capped = true;
    _report_sand_income("rewarded_ad", credit);
    _sand_ad_video_complete.erase(placement);
    // Ends the wait begun by an earlier close, so its deadline can no longer report this ad as
    // closed.
    _sand_ad_grace_pending.erase(placement);
    Json granted = result;
    granted["granted"] = credit.granted;
    granted["capped"] = credit.capped;
    const bool bonus = counted && is_bonus_watch(watch);
    if (counted) {
      granted["daily_count"] = watch;
      granted["daily_bonus"] = bonus;
      granted["daily_cap"] = MPD::AD_SAND_DAILY_CAP;
    }
    PlatformSink::track_event("rewarded_sand_claimed",
                              Json{{"placement", placement},
                                   {"reward_type", "reincarnation_sand"},
                                   {"reward_amount", credit.granted},
                                   {"platform_reward_amount", json::get_int(result, "reward_amount")},
                                   {"provider", json::get_string(result, "provider")},
                                   {"mock", json::get_bool(result, "mock")},
                                   {"daily_count", counted ? watch : -1},
                                   {"daily_bonus", bonus},
                                   {"daily_cap", MPD::AD_SAND_DAILY_CAP}});
    sand_ad_granted.emit(granted);
    return;
  }
  // Waits only if the video was finished and the reward is still open. A close before the end of
  // the video falls through and fails at once.
  if (code == "rewarded_ad_closed" && _sand_ad_video_complete[placement] && _sand_ad_inflight.count(placement) &&
      !_sand_ad_grace_pending.count(placement)) {
    // The verification may still be on its way.
    _sand_ad_grace_pending[placement] = _saves._now() + SAND_AD_VERIFY_GRACE_SEC;
    return;
  }
  _sand_ad_video_complete.erase(placement);
  _sand_ad_inflight.erase(placement);
  if (SaveAnalyticsSink* analytics = _saves.analytics())
    analytics->track_event_capped(
        "rewarded_ad_failed", Json{{"error_code", code}, {"placement", placement}, {"daily_count", _today_ad_count()}},
        SaveManager::SAVE_EVENT_CAP);
  sand_ad_result.emit(result);
}

// Reports the close that was held back, if the reward is still unverified. Erasing the deadline
// first makes a repeated call for the same placement do nothing.
void SandEconomy::_on_verify_grace_expired(const std::string& placement) {
  if (!_sand_ad_grace_pending.erase(placement)) return;
  if (!_sand_ad_inflight.count(placement)) return;  // verified in time
  _sand_ad_video_complete.erase(placement);
  _sand_ad_inflight.erase(placement);
  sand_ad_result.emit(Json{{"ok", false}, {"code", "rewarded_ad_closed"}, {"placement", placement}});
}

// Has to be called regularly, since nothing else ends a wait whose verification doesn't arrive.
void SandEconomy::process_frame() {
  if (_sand_ad_grace_pending.empty()) return;
  const double now = _saves._now();
  // Expired placements are gathered first because handling one erases it from the map, which would
  // break the loop over that map.
  std::vector<std::string> expired;
  for (const auto& [placement, deadline] : _sand_ad_grace_pending)
    if (now >= deadline) expired.push_back(placement);
  for (const auto& placement : expired) _on_verify_grace_expired(placement);
}

}  // namespace xianlu
