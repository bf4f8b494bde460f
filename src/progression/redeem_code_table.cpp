#include "progression/redeem_code_table.h"

#include "core/sha256.h"
#include "core/text.h"

namespace xianlu::RedeemCodeTable {

// Each code's stored form comes from the build settings as "salt:hash"
// (XIANLU_SAND_PROMO_CODE_HASH, XIANLU_CS_GRANT_CODE_HASH); the codes
// themselves never enter the program. A missing setting leaves no code.
#ifndef XIANLU_SAND_PROMO_CODE_HASH
#define XIANLU_SAND_PROMO_CODE_HASH ""
#endif
#ifndef XIANLU_CS_GRANT_CODE_HASH
#define XIANLU_CS_GRANT_CODE_HASH ""
#endif
#ifndef XIANLU_CS_GRANT_ACCOUNT_ID
#define XIANLU_CS_GRANT_ACCOUNT_ID ""
#endif

namespace {

struct StoredCode {
  std::string_view salt;
  std::string_view hash;
};

// "salt:hash" split at its colon; both empty when the text has none.
constexpr StoredCode stored_code(std::string_view setting) {
  const std::size_t colon = setting.find(':');
  if (colon == std::string_view::npos) return {};
  return {setting.substr(0, colon), setting.substr(colon + 1)};
}

constexpr StoredCode PROMO_SONGJIAN = stored_code(XIANLU_SAND_PROMO_CODE_HASH);
constexpr StoredCode CS_GRANT_COMPENSATION = stored_code(XIANLU_CS_GRANT_CODE_HASH);

}  // namespace

const std::vector<PromoCode>& SAND_PROMO_CODES() {
  static const std::vector<PromoCode> rows = [] {
    std::vector<PromoCode> out;
    if (!PROMO_SONGJIAN.hash.empty()) out.push_back({PROMO_SONGJIAN.salt, PROMO_SONGJIAN.hash, 300, "", true});
    return out;
  }();
  return rows;
}

const CsGrantTable& cs_grant_table() {
  static const CsGrantTable table = [] {
    CsGrantTable out;
    out.REDEEM_ENABLED = false;
    if (!CS_GRANT_COMPENSATION.hash.empty())
      out.GRANTS.push_back({CS_GRANT_COMPENSATION.salt,
                            CS_GRANT_COMPENSATION.hash,
                            "道痕补偿",
                            false,
                            XIANLU_CS_GRANT_ACCOUNT_ID,
                            {"karma_spouse_ascended", "sanxiu_renown", "sanxian_dominion_one_against_all",
                             "medicine_toxic_power"},
                            1798732800});
    return out;
  }();
  return table;
}

std::string normalize_code(std::string_view typed) {
  std::u32string out;
  for (char32_t c : text::to_u32(text::trim(typed))) {
    // Spaces a phone keyboard may slip in: ASCII blanks, no-break and ideographic spaces.
    if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x00A0 ||
        c == 0x3000 || c == 0x200B)
      continue;
    out.push_back(c);
  }
  return text::from_u32(out);
}

std::string hash_code(std::string_view salt, std::string_view normalized_code) {
  std::string salted(salt);
  salted.append(normalized_code);
  return sha256_hex(salted);
}

bool code_matches(std::string_view salt, std::string_view code_hash, std::string_view normalized_code) {
  if (normalized_code.empty()) return false;
  const std::string h = hash_code(salt, normalized_code);
  if (h.size() != code_hash.size()) return false;
  // Every digit compared, so the time taken says nothing about the code.
  unsigned diff = 0;
  for (std::size_t i = 0; i < h.size(); ++i) diff |= static_cast<unsigned char>(h[i] ^ code_hash[i]);
  return diff == 0;
}

}  // namespace xianlu::RedeemCodeTable
