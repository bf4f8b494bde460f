#pragma once
// RedeemCodeTable: the codes a player can type on the about screen, as the
// build configures them. No code is kept in clear: each row holds a salt and
// the SHA-256 of the salt followed by the normalised code, and a typed code
// is normalised, hashed and compared.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xianlu::RedeemCodeTable {

// A sand promo code, redeemable once per profile.
struct PromoCode {
  std::string_view salt;
  std::string_view code_hash;  // hex SHA-256 of salt + code
  std::int64_t sand = 0;
  std::string_view label;      // shown to the player; unused when label_is_code
  bool label_is_code = false;  // the label is the code itself: show what was typed
};

// A customer-service grant: lights the marks a profile lacks, for one account.
struct CsGrantEntry {
  std::string_view salt;
  std::string_view code_hash;
  std::string_view label;
  bool label_is_code = false;
  // The verified platform account id allowed to redeem it. Empty names no
  // account: only a test-channel build lets any account redeem such a row.
  std::string_view match_account_id;
  std::vector<std::string_view> exclude_node_ids;
  std::int64_t expires_unix = 0;  // refused from this moment on
};

struct CsGrantTable {
  bool REDEEM_ENABLED = false;
  std::vector<CsGrantEntry> GRANTS;
};

const std::vector<PromoCode>& SAND_PROMO_CODES();
// The shipped grant table (switched off in this build).
const CsGrantTable& cs_grant_table();

// Surrounding blanks trimmed and every space inside removed ("" is no code).
std::string normalize_code(std::string_view typed);
// The stored form of a normalised code under a salt.
std::string hash_code(std::string_view salt, std::string_view normalized_code);
// Whether a normalised code is the one a row stands for.
bool code_matches(std::string_view salt, std::string_view code_hash, std::string_view normalized_code);

}  // namespace xianlu::RedeemCodeTable
