#pragma once
// RedeemCodes: the two codes a player can type on the about screen, each
// redeemable once per profile: a sand promo code and a customer-service
// grant that lights the marks a profile lacks. The codes are compared by
// their salted hashes (RedeemCodeTable).

#include <string_view>

#include "core/json.h"

namespace xianlu::RedeemCodeTable {
struct CsGrantTable;
}

namespace xianlu {

class SaveManager;

class RedeemCodes {
 public:
  // The profile, the clock, the mark catalogue and the platform are the manager's.
  explicit RedeemCodes(SaveManager& saves) : _saves(saves) {}
  RedeemCodes(const RedeemCodes&) = delete;
  RedeemCodes& operator=(const RedeemCodes&) = delete;

  Json redeem_sand_promo_code(std::string_view code);
  // `now_unix` -1 for the clock; the account override is honoured only in a test-channel build.
  Json redeem_cs_dao_grant(std::string_view code, double now_unix = -1, std::string_view account_id_override = "");
  // Tests switch the grant on with a table of their own (null: the shipped one).
  void set_grant_table_for_tests(const RedeemCodeTable::CsGrantTable* table) { _grant_table = table; }

 private:
  SaveManager& _saves;
  const RedeemCodeTable::CsGrantTable* _grant_table = nullptr;
};

}  // namespace xianlu
