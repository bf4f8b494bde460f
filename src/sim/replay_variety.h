#pragma once
// ReplayVariety: how far simulated lives played one after another meet cards
// the lives before them did not, realm by realm, and how far lives of
// different origins walk different roads through the same realm.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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

// How many of the distinct cards of some lives an earlier life had met.
struct SeenAgain {
  std::int64_t lives = 0;
  std::int64_t cards = 0;
  std::int64_t met_before = 0;
  double share() const { return cards > 0 ? static_cast<double>(met_before) / static_cast<double>(cards) : 0.0; }
};

// One arc of a realm and the lives that met it there, over the lives that
// reached that realm.
struct ArcShare {
  std::string arc;
  int realm = 0;
  std::int64_t met = 0;
  std::int64_t reached = 0;
  double share() const { return reached > 0 ? static_cast<double>(met) / static_cast<double>(reached) : 0.0; }
};

// For every life from the second on, the share of its distinct cards in each
// realm it reached that no earlier life met anywhere.
std::array<RealmFigure, REALMS> new_card_shares(const std::vector<LifeCards>& lives);
// Over lives first..last (counted from 0, last clamped to the batch), the
// distinct cards of each life and those an earlier life of the batch met.
SeenAgain seen_again(const std::vector<LifeCards>& lives, std::size_t first, std::size_t last);
// The arc a card belongs to: a theme tree's cards are one arc ("tree.<id>"),
// a card of a realm's regular or sect pools is an arc of its own; "" for the
// cards that come to their lives by design.
std::string arc_of(std::string_view card_id);
// The `count` shared arcs (met by lives of more than one origin) met by the
// largest share of the lives that reached their realm, largest first.
std::vector<ArcShare> top_arcs(const std::vector<LifeCards>& lives, std::size_t count);
// For every pair of lives of different origins that both reached a realm, the
// cards both met there over the cards either met there.
std::array<RealmFigure, REALMS> cross_origin_overlap(const std::vector<LifeCards>& lives);
// Both measures as the simulator prints them, realm names in Chinese, each
// also over the regular pools' cards alone where a realm had any.
std::vector<std::string> report_lines(const std::vector<LifeCards>& lives);

}  // namespace xianlu::ReplayVariety
