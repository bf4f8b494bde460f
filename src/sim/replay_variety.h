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

// Texts numbered in the order first met, each kept once, found by the
// object index's hash; copies and moves keep their texts.
class KeyNumbers {
 public:
  // The number of `text`, a new one if it was never met.
  std::uint32_t number_of(std::string_view text);
  std::size_t size() const { return _ends.size(); }
  std::string_view text(std::uint32_t number) const {
    const std::uint32_t begin = number == 0 ? 0 : _ends[number - 1];
    return {_chars.data() + begin, _ends[number] - begin};
  }
  void clear();

 private:
  static constexpr std::uint32_t EMPTY = ~std::uint32_t{0};
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t number = EMPTY;
  };
  void _grow();

  std::string _chars;                // every text, one after another
  std::vector<std::uint32_t> _ends;  // by number: where each text ends in `_chars`
  std::vector<Slot> _slots;          // open addressing, at most half full
};

// A batch's cards as the report reads them: every card key and origin is
// numbered when first met, so a card shown costs a lookup and four bytes,
// and the measures compare numbers. Copies and moves keep their texts.
class MetCards {
 public:
  MetCards() = default;
  // The same lives numbered in the order given.
  explicit MetCards(const std::vector<LifeCards>& lives);

  void clear();
  void reserve(std::size_t lives) { _lives.reserve(lives); }
  // The next life, of `origin`; the cards noted from here on are its.
  void begin_life(std::string_view origin);
  // A card shown to the life begun last, in `realm` (0..REALMS-1), by its key.
  void note(int realm, std::string_view key);

  std::size_t size() const { return _lives.size(); }
  bool empty() const { return _lives.empty(); }
  // One life as texts, in the order its cards were shown.
  LifeCards life(std::size_t index) const;
  std::string_view origin(std::size_t index) const { return _origins[_lives[index].origin]; }

  // The numbers behind the texts, for the measures.
  std::size_t key_count() const { return _keys.size(); }
  std::string_view key(std::uint32_t number) const { return _keys.text(number); }
  std::uint32_t origin_number(std::size_t index) const { return _lives[index].origin; }
  const std::vector<std::uint32_t>& cards(std::size_t index, std::size_t realm) const {
    return _lives[index].by_realm[realm];
  }

 private:
  struct Life {
    std::uint32_t origin = 0;
    std::array<std::vector<std::uint32_t>, REALMS> by_realm;
  };

  std::vector<Life> _lives;
  std::vector<std::string> _origins;  // by number: a batch has a handful
  KeyNumbers _keys;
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
std::array<RealmFigure, REALMS> new_card_shares(const MetCards& lives);
// Over lives first..last (counted from 0, last clamped to the batch), the
// distinct cards of each life and those an earlier life of the batch met.
SeenAgain seen_again(const MetCards& lives, std::size_t first, std::size_t last);
// The arc a card belongs to: a theme tree's cards are one arc ("tree.<id>"),
// a card of a realm's regular or sect pools is an arc of its own; "" for the
// cards that come to their lives by design.
std::string arc_of(std::string_view card_id);
// The `count` shared arcs (met by lives of more than one origin) met by the
// largest share of the lives that reached their realm, largest first.
std::vector<ArcShare> top_arcs(const MetCards& lives, std::size_t count);
// For every pair of lives of different origins that both reached a realm, the
// cards both met there over the cards either met there.
std::array<RealmFigure, REALMS> cross_origin_overlap(const MetCards& lives);
// Both measures as the simulator prints them, realm names in Chinese, each
// also over the regular pools' cards alone where a realm had any.
std::vector<std::string> report_lines(const MetCards& lives);

}  // namespace xianlu::ReplayVariety
