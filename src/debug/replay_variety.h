#pragma once
// ReplayVariety: how far simulated lives played one after another meet cards
// the lives before them did not, realm by realm, and how far lives of
// different origins walk different roads through the same realm.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xianlu::ReplayVariety {

constexpr int REALMS = 6;
// What the id of a card drawn from a realm's regular pool holds.
constexpr const char* REGULAR_POOL_MARK = ".regular.";

// The ids of the cards one life was shown, by the realm it stood in when
// shown, in order; `origin` is the life's origin id.
struct LifeCards {
  std::string origin;
  std::array<std::vector<std::string>, REALMS> by_realm;
};

// One realm's figure over the lives (or pairs of lives) that reached it.
struct RealmFigure {
  std::int64_t count = 0;  // lives or pairs measured
  double mean = 0.0;
  double extreme = 0.0;  // the lowest share of new cards, or the highest overlap
};

// For every life from the third on, the share of its distinct cards in each
// realm it reached that neither of the two lives before it met anywhere.
std::array<RealmFigure, REALMS> new_card_shares(const std::vector<LifeCards>& lives);
// For every pair of lives of different origins that both reached a realm, the
// cards both met there over the cards either met there.
std::array<RealmFigure, REALMS> cross_origin_overlap(const std::vector<LifeCards>& lives);
// Both measures as the simulator prints them, realm names in Chinese, each
// also over the regular pools' cards alone where a realm had any.
std::vector<std::string> report_lines(const std::vector<LifeCards>& lives);

}  // namespace xianlu::ReplayVariety
