// RedeemCodes: each code checked, then paid in one save of the profile.

#include "economy/redeem_codes.h"

#include <algorithm>

#include "core/text.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "data/test_channel.h"
#include "economy/sand_economy.h"
#include "hooks/archive_hooks.h"
#include "progression/meta_progression_definitions.h"
#include "progression/redeem_code_table.h"
#include "state/platform_sink.h"
#include "store/save_manager.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;

namespace {

// Each kind of code keeps its own list of spent codes in the profile, so spending one in the first
// list says nothing about the second.
constexpr const char* PROMO_REDEEMED_KEY = "sand_promo_redeemed_codes";
constexpr const char* GRANT_REDEEMED_KEY = "cs_redeemed_codes";

// The label is attached only once a code has matched a row; the "bad_code" answers carry none.
Json redeem_refusal(const char* reason, const std::string* label = nullptr) {
  Json out{{"ok", false}, {"reason", reason}};
  if (label) out["label"] = *label;
  return out;
}

// Expects `code` already normalized, since the lists hold normalized codes and the comparison is
// exact. Entries that are not strings are passed over.
bool code_redeemed(const Json& profile, const char* key, const std::string& code) {
  for (const Json& v : json::array_ref(profile, key))
    if (v.is_string() && v.get_ref<const std::string&>() == code) return true;
  return false;
}

}  // namespace

// Credit and spent mark both go into one local copy of the profile, and a single save stores them
// together. Every refusal before that save leaves the stored profile as it was.
Json RedeemCodes::redeem_sand_promo_code(std::string_view code) {
  const std::string normalized = RedeemCodeTable::normalize_code(code);
  if (normalized.empty()) return redeem_refusal("bad_code");
  const RedeemCodeTable::PromoCode* row = nullptr;
  // Each row has its own salt, so the typed code has to be tested against row after row; the first
  // match wins.
  for (const auto& candidate : RedeemCodeTable::SAND_PROMO_CODES())
    if (RedeemCodeTable::code_matches(candidate.salt, candidate.code_hash, normalized)) {
      row = &candidate;
      break;
    }
  // A matching row without a positive amount is answered exactly like an unknown code.
  if (!row || row->sand <= 0) return redeem_refusal("bad_code");
  const std::string label = (row->label_is_code || row->label.empty()) ? normalized : std::string(row->label);

  Json profile = _saves.profile_store().get_user_profile();
  if (code_redeemed(profile, PROMO_REDEEMED_KEY, normalized)) return redeem_refusal("already_redeemed", &label);
  // A promo pays whatever the storage cap says.
  SandCredit credit = SandCredit::add_to(profile, row->sand, true);
  json::ensure_array(profile, PROMO_REDEEMED_KEY).push_back(normalized);
  if (!_saves.profile_store().save_user_profile(profile)) return redeem_refusal("save_failed", &label);
  // The code stays out of analytics: a shared code in an event stream is a leak.
  PlatformSink::track_event("sand_promo_redeemed",
                            Json{{"sand_amount", credit.granted}, {"balance_after", credit.balance_after}});
  return Json{{"ok", true}, {"label", label}, {"granted", credit.granted}, {"balance_after", credit.balance_after}};
}

// Checks run from the table switch through code, expiry and account to the spent list; only then
// are marks added to a local profile copy, which is saved once.
Json RedeemCodes::redeem_cs_dao_grant(std::string_view code, double now_unix, std::string_view account_id_override) {
  const RedeemCodeTable::CsGrantTable& table = _grant_table ? *_grant_table : RedeemCodeTable::cs_grant_table();
  if (!table.REDEEM_ENABLED) return redeem_refusal("bad_code");
  const std::string normalized = RedeemCodeTable::normalize_code(code);
  if (normalized.empty()) return redeem_refusal("bad_code");
  const RedeemCodeTable::CsGrantEntry* row = nullptr;
  for (const auto& candidate : table.GRANTS)
    if (RedeemCodeTable::code_matches(candidate.salt, candidate.code_hash, normalized)) {
      row = &candidate;
      break;
    }
  if (!row) return redeem_refusal("bad_code");
  const std::string label = (row->label_is_code || row->label.empty()) ? normalized : std::string(row->label);

  // Any negative `now_unix` means the manager's clock; 0 counts as a real time.
  const double now = now_unix >= 0 ? now_unix : _saves._now();
  // The expiry second itself is already too late: with `expires_unix` 1000, 999 passes and 1000 is
  // refused.
  if (now >= static_cast<double>(row->expires_unix)) return redeem_refusal("expired", &label);

  // Outside the test channel a grant belongs to one verified account; a
  // display name anyone can choose proves nothing.
  if (!TestChannel::active()) {
    const std::string bound = text::trim(row->match_account_id);
    const std::string account = text::trim(_saves.platform() ? _saves.platform()->verified_account_id() : "");
    // A row bound to no account can't be redeemed here at all, and a wrong account gets the same
    // answer as an unknown code.
    if (bound.empty() || account != bound) return redeem_refusal("bad_code");
  } else {
    (void)account_id_override;  // any account may redeem in the test channel
  }

  Json profile = _saves.profile_store().get_user_profile();
  if (code_redeemed(profile, GRANT_REDEEMED_KEY, normalized)) return redeem_refusal("already_redeemed", &label);

  const std::int64_t now_whole = static_cast<std::int64_t>(now);
  Json dao = _saves.profile_store().normalize_dao_mark_profile(json::object_ref(profile, "dao_marks"));
  Json& nodes = dao["nodes"];
  std::int64_t granted = 0;
  if (const DaoMarkCatalogView* catalog = _saves.dao_mark_catalog()) {
    for (const Json& r : catalog->get_nodes()) {
      const std::string id = text::trim(json::get_string(r, "id"));
      // Marks already held are kept as they are. With a, b and c in the catalogue, a held and c
      // excluded, only b is added and `granted` is 1.
      if (id.empty() || nodes.contains(id)) continue;
      if (std::find(row->exclude_node_ids.begin(), row->exclude_node_ids.end(), id) != row->exclude_node_ids.end())
        continue;
      nodes[id] = DaoMarkSettlement::granted_mark_entry(r, id, now_whole, "兑换补偿");
      ++granted;
    }
  }
  // Reached also when there is no catalogue. It returns before the code is marked as spent, so the
  // code can still be used later.
  if (granted == 0) return redeem_refusal("nothing_to_grant", &label);
  // Normalized again because the totals read below must take in the nodes just added.
  dao = _saves.profile_store().normalize_dao_mark_profile(dao);
  const std::int64_t total_nodes = static_cast<std::int64_t>(json::object_ref(dao, "nodes").size());
  const std::int64_t total_points = json::get_int(dao, "total_points");
  profile["meta_progression"] =
      MPD::normalize_meta_progression(json::object_ref(profile, "meta_progression"), total_points, total_nodes);
  // The totals were read above because the move empties `dao`. The unlock sync comes after it, so
  // that it works on a profile holding the new marks and the new progression.
  profile["dao_marks"] = std::move(dao);
  _saves.profile_store()._sync_dao_mark_reward_unlocks(profile);
  json::ensure_array(profile, GRANT_REDEEMED_KEY).push_back(normalized);
  if (!_saves.profile_store().save_user_profile(profile)) return redeem_refusal("save_failed", &label);

  // The platform hears of the new totals only after the save has succeeded.
  if (SavePlatformView* platform = _saves.platform()) {
    platform->on_dao_marks_settled();
    platform->submit_daohen(total_nodes, total_points);
  }
  PlatformSink::track_event(
      "cs_grant_redeemed",
      Json{{"label", label}, {"granted_nodes", granted}, {"total_nodes", total_nodes}, {"total_points", total_points}});
  return Json{{"ok", true},
              {"label", label},
              {"granted_nodes", granted},
              {"total_nodes", total_nodes},
              {"total_points", total_points}};
}

}  // namespace xianlu
