#include "sim/replay_variety.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <string_view>

#include "core/format.h"
#include "core/indexed_map.h"
#include "data/realm_table.h"

namespace xianlu::ReplayVariety {

namespace {

void replay_add_figure(RealmFigure& f, double value, bool lowest) {
  f.extreme = f.count == 0 ? value : (lowest ? std::min(f.extreme, value) : std::max(f.extreme, value));
  f.mean += (value - f.mean) / static_cast<double>(++f.count);
}

std::string replay_percent(double share) { return tfmt("%.1f%%", 100.0 * share); }

// "平均 a% · 最低 b%", with the regular pools' figure after it when there is one.
std::string replay_figure_text(const RealmFigure& all, const RealmFigure& regular, const char* extreme_word) {
  std::string text = tfmt("平均 %s · %s %s", replay_percent(all.mean), extreme_word, replay_percent(all.extreme));
  if (regular.count > 0)
    text += tfmt("（常规池 %d：平均 %s · %s %s）", regular.count, replay_percent(regular.mean), extreme_word,
                 replay_percent(regular.extreme));
  return text;
}

}  // namespace

namespace {

// Each life's cards in a realm as its sorted distinct numbers (a card met
// twice in one life, a quiet year say, counts once): the measures compare
// numbers instead of hashing texts, pair by pair.
struct NumberedLives {
  std::vector<std::array<std::vector<std::uint32_t>, REALMS>> cards;  // by life, then realm
  std::vector<std::uint32_t> origins;                                 // by life
  std::uint32_t ids = 0;                                              // distinct card ids
  std::vector<std::string_view> texts;                                // by number, viewing the batch's keys

  NumberedLives() = default;
  explicit NumberedLives(const MetCards& lives) {
    ids = static_cast<std::uint32_t>(lives.key_count());
    texts.reserve(ids);
    for (std::uint32_t n = 0; n < ids; ++n) texts.push_back(lives.key(n));
    cards.resize(lives.size());
    origins.reserve(lives.size());
    for (std::size_t i = 0; i < lives.size(); ++i) {
      origins.push_back(lives.origin_number(i));
      for (std::size_t r = 0; r < REALMS; ++r) {
        std::vector<std::uint32_t>& met = cards[i][r];
        met = lives.cards(i, r);
        std::sort(met.begin(), met.end());
        met.erase(std::unique(met.begin(), met.end()), met.end());
      }
    }
  }

  // The same lives with only the cards of the realms' regular pools: openings,
  // milestones, beats and epilogues come to every life by design. The
  // measures read which cards a life met, not their numbers, so the numbers stay.
  NumberedLives regular_only() const {
    std::vector<char> regular(ids, 0);
    for (std::uint32_t n = 0; n < ids; ++n) regular[n] = texts[n].find(REGULAR_POOL_MARK) != std::string_view::npos;
    NumberedLives out;
    out.origins = origins;
    out.ids = ids;
    out.texts = texts;
    out.cards.resize(cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i)
      for (std::size_t r = 0; r < REALMS; ++r)
        std::copy_if(cards[i][r].begin(), cards[i][r].end(), std::back_inserter(out.cards[i][r]),
                     [&](std::uint32_t n) { return regular[n] != 0; });
    return out;
  }
};

std::array<RealmFigure, REALMS> shares_of(const NumberedLives& numbered) {
  std::array<RealmFigure, REALMS> out{};
  // Whether some earlier life met each card anywhere: a player who replays
  // remembers every life, not only the last two.
  std::vector<char> met_before(numbered.ids, 0);
  for (std::size_t i = 0; i < numbered.cards.size(); ++i) {
    if (i > 0)
      for (int realm = 0; realm < REALMS; ++realm) {
        const std::vector<std::uint32_t>& met = numbered.cards[i][static_cast<std::size_t>(realm)];
        if (met.empty()) continue;
        const auto fresh = std::count_if(met.begin(), met.end(), [&](std::uint32_t id) { return met_before[id] == 0; });
        replay_add_figure(out[static_cast<std::size_t>(realm)],
                          static_cast<double>(fresh) / static_cast<double>(met.size()), true);
      }
    for (const auto& met : numbered.cards[i])
      for (const std::uint32_t id : met) met_before[id] = 1;
  }
  return out;
}

// Per life up to `last`: its distinct cards, and how many of them an earlier life met.
struct LifeSeen {
  std::int64_t cards = 0;
  std::int64_t met_before = 0;
};
std::vector<LifeSeen> seen_by_life(const NumberedLives& numbered, std::size_t last) {
  std::vector<LifeSeen> out;
  std::vector<char> met_before(numbered.ids, 0);
  std::vector<char> in_life(numbered.ids, 0);
  std::vector<std::uint32_t> distinct;
  for (std::size_t i = 0; i < numbered.cards.size() && i <= last; ++i) {
    distinct.clear();
    for (const auto& met : numbered.cards[i])
      for (const std::uint32_t id : met)
        if (!in_life[id]) in_life[id] = 1, distinct.push_back(id);
    LifeSeen& seen = out.emplace_back();
    seen.cards = static_cast<std::int64_t>(distinct.size());
    seen.met_before = std::count_if(distinct.begin(), distinct.end(), [&](std::uint32_t id) { return met_before[id] != 0; });
    for (const std::uint32_t id : distinct) met_before[id] = 1, in_life[id] = 0;
  }
  return out;
}

// Lives first..last of those measured.
SeenAgain seen_over(const std::vector<LifeSeen>& by_life, std::size_t first, std::size_t last) {
  SeenAgain out;
  for (std::size_t i = first; i < by_life.size() && i <= last; ++i) {
    ++out.lives;
    out.cards += by_life[i].cards;
    out.met_before += by_life[i].met_before;
  }
  return out;
}

std::array<RealmFigure, REALMS> overlap_of(const NumberedLives& numbered) {
  std::array<RealmFigure, REALMS> out{};
  // The pairs grow with the square of the lives: one life's cards are marked
  // once and every later life counts its own against the marks.
  std::vector<char> in_first(numbered.ids, 0);
  for (int realm = 0; realm < REALMS; ++realm) {
    const auto r = static_cast<std::size_t>(realm);
    std::vector<std::size_t> reached;
    for (std::size_t i = 0; i < numbered.cards.size(); ++i)
      if (!numbered.cards[i][r].empty()) reached.push_back(i);
    for (std::size_t a = 0; a < reached.size(); ++a) {
      const std::vector<std::uint32_t>& x = numbered.cards[reached[a]][r];
      for (const std::uint32_t id : x) in_first[id] = 1;
      for (std::size_t b = a + 1; b < reached.size(); ++b) {
        if (numbered.origins[reached[a]] == numbered.origins[reached[b]]) continue;
        const std::vector<std::uint32_t>& y = numbered.cards[reached[b]][r];
        std::int64_t both = 0;
        for (const std::uint32_t id : y) both += in_first[id];
        const auto either = static_cast<double>(x.size() + y.size()) - static_cast<double>(both);
        replay_add_figure(out[r], static_cast<double>(both) / either, false);
      }
      for (const std::uint32_t id : x) in_first[id] = 0;
    }
  }
  return out;
}

}  // namespace

MetCards::MetCards(const std::vector<LifeCards>& lives) {
  reserve(lives.size());
  for (const LifeCards& life : lives) {
    begin_life(life.origin);
    for (std::size_t r = 0; r < REALMS; ++r)
      for (const std::string& key : life.by_realm[r]) note(static_cast<int>(r), key);
  }
}

void MetCards::clear() {
  _lives.clear();
  _origins.clear();
  _keys.clear();
}

void MetCards::begin_life(std::string_view origin) {
  const auto number = static_cast<std::uint32_t>(std::find(_origins.begin(), _origins.end(), origin) - _origins.begin());
  if (number == _origins.size()) _origins.emplace_back(origin);
  _lives.emplace_back().origin = number;
}

void MetCards::note(int realm, std::string_view key) {
  _lives.back().by_realm[static_cast<std::size_t>(realm)].push_back(_keys.number_of(key));
}

std::uint32_t KeyNumbers::number_of(std::string_view text) {
  if (_slots.empty()) _slots.resize(1024);
  // Every card a batch shows is looked up here: the hash is inlined.
  const std::uint64_t hash = indexed_map_detail::key_index_hash_inline(text);
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = _slots[i];
    if (slot.number == EMPTY) {
      const auto number = static_cast<std::uint32_t>(_ends.size());
      _chars.append(text);
      _ends.push_back(static_cast<std::uint32_t>(_chars.size()));
      slot = {hash, number};
      if (2 * _ends.size() > _slots.size()) _grow();
      return number;
    }
    if (slot.hash == hash && indexed_map_detail::same_key(this->text(slot.number), text)) return slot.number;
  }
}

void KeyNumbers::_grow() {
  std::vector<Slot> old(2 * _slots.size());
  old.swap(_slots);
  const std::size_t mask = _slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number == EMPTY) continue;
    std::size_t i = slot.hash & mask;
    while (_slots[i].number != EMPTY) i = (i + 1) & mask;
    _slots[i] = slot;
  }
}

void KeyNumbers::clear() {
  _chars.clear();
  _ends.clear();
  _slots.clear();
}

LifeCards MetCards::life(std::size_t index) const {
  LifeCards out{std::string(origin(index)), {}};
  for (std::size_t r = 0; r < REALMS; ++r)
    for (const std::uint32_t n : _lives[index].by_realm[r]) out.by_realm[r].emplace_back(key(n));
  return out;
}

std::array<RealmFigure, REALMS> new_card_shares(const MetCards& lives) {
  return shares_of(NumberedLives(lives));
}

SeenAgain seen_again(const MetCards& lives, std::size_t first, std::size_t last) {
  return seen_over(seen_by_life(NumberedLives(lives), last), first, last);
}

namespace {

// The arc as a part of the card's own id (a tree's arc is its id up to the
// tree's name), or "" for a card that comes by design.
std::string_view arc_in(std::string_view card_id) {
  constexpr std::string_view content = "event:v19.";
  if (card_id.substr(0, content.size()) != content) return {};
  const std::string_view rest = card_id.substr(content.size());
  const std::string_view family = rest.substr(0, rest.find('.'));
  if (family == "tree") {
    const std::string_view tree = rest.substr(std::min(rest.size(), family.size() + 1));
    return rest.substr(0, family.size() + 1 + std::min(tree.size(), tree.find('.')));
  }
  // The realms' regular and sect pools; openings, milestones, assists,
  // ripples and the origins' own lanes come to their lives by design.
  const std::string_view after = rest.substr(std::min(rest.size(), family.size() + 1));
  const std::string_view lane = after.substr(0, after.find('.'));
  const bool realm = family == "mortal" || family == "qi" || family == "fd" || family == "gc" || family == "ys" ||
                     family == "st";
  if (realm && (lane == "regular" || lane == "sect" || lane == "sect_role")) return card_id;
  return {};
}

}  // namespace

std::string arc_of(std::string_view card_id) { return std::string(arc_in(card_id)); }

namespace {

// The arc of each distinct card is found once, and each life's arcs by
// realm are counted from its distinct cards.
std::vector<ArcShare> top_arcs_of(const NumberedLives& numbered, std::size_t count) {
  // The arcs numbered as first met among the cards.
  KeyNumbers arcs;
  std::vector<std::int32_t> arc_of_card(numbered.ids, -1);
  for (std::uint32_t n = 0; n < numbered.ids; ++n) {
    const std::string_view arc = arc_in(numbered.texts[n]);
    if (!arc.empty()) arc_of_card[n] = static_cast<std::int32_t>(arcs.number_of(arc));
  }
  // Per arc and realm: the lives that met it there, the first one's origin,
  // whether another origin met it too, and the last life counted.
  struct Tally {
    std::int64_t met = 0;
    std::uint32_t origin = 0;
    bool shared = false;
    std::size_t life = 0;
  };
  std::vector<Tally> tallies(arcs.size() * REALMS);
  std::array<std::int64_t, REALMS> reached{};
  for (std::size_t i = 0; i < numbered.cards.size(); ++i)
    for (std::size_t r = 0; r < REALMS; ++r) {
      const std::vector<std::uint32_t>& met = numbered.cards[i][r];
      if (!met.empty()) ++reached[r];
      for (const std::uint32_t n : met) {
        if (arc_of_card[n] < 0) continue;
        Tally& t = tallies[static_cast<std::size_t>(arc_of_card[n]) * REALMS + r];
        if (t.met > 0 && t.life == i) continue;
        if (t.met == 0) t.origin = numbered.origins[i];
        else if (t.origin != numbered.origins[i]) t.shared = true;
        t.life = i;
        ++t.met;
      }
    }
  // Shared: lives of more than one origin met it. Only the first `count` are
  // built; the order is total (no two entries share an arc and a realm).
  struct Ranked {
    double share;
    std::int64_t met;
    std::size_t arc;
    int realm;
  };
  std::vector<Ranked> ranked;
  for (std::size_t a = 0; a < arcs.size(); ++a)
    for (std::size_t r = 0; r < REALMS; ++r)
      if (const Tally& t = tallies[a * REALMS + r]; t.shared)
        ranked.push_back(
            Ranked{ArcShare{{}, 0, t.met, reached[r]}.share(), t.met, a, static_cast<int>(r)});
  // The largest share first, then the most lives; arcs of equal share and
  // count in the order of their names, then realms.
  std::vector<std::string_view> arc_texts;
  arc_texts.reserve(arcs.size());
  for (std::uint32_t a = 0; a < arcs.size(); ++a) arc_texts.push_back(arcs.text(a));
  const auto before = [&](const Ranked& a, const Ranked& b) {
    if (a.share != b.share) return a.share > b.share;
    if (a.met != b.met) return a.met > b.met;
    return std::tie(arc_texts[a.arc], a.realm) < std::tie(arc_texts[b.arc], b.realm);
  };
  const auto kept = ranked.begin() + static_cast<std::ptrdiff_t>(std::min(count, ranked.size()));
  std::partial_sort(ranked.begin(), kept, ranked.end(), before);
  std::vector<ArcShare> out;
  out.reserve(static_cast<std::size_t>(kept - ranked.begin()));
  for (auto it = ranked.begin(); it != kept; ++it)
    out.push_back(ArcShare{std::string(arcs.text(static_cast<std::uint32_t>(it->arc))), it->realm, it->met, reached[static_cast<std::size_t>(it->realm)]});
  return out;
}

}  // namespace

std::vector<ArcShare> top_arcs(const MetCards& lives, std::size_t count) {
  return top_arcs_of(NumberedLives(lives), count);
}

std::array<RealmFigure, REALMS> cross_origin_overlap(const MetCards& lives) {
  return overlap_of(NumberedLives(lives));
}

std::vector<std::string> report_lines(const MetCards& lives) {
  std::vector<std::string> lines;
  // One realm a line, the regular pools' figure beside it; a word when no realm could be measured.
  auto section = [&](const char* heading, const std::array<RealmFigure, REALMS>& all,
                     const std::array<RealmFigure, REALMS>& regular_only, const char* unit, const char* extreme_word,
                     const char* none) {
    lines.emplace_back(heading);
    const std::size_t before = lines.size();
    for (std::size_t r = 0; r < all.size(); ++r)
      if (all[r].count > 0)
        lines.push_back(tfmt("  %s: %d %s · %s", RealmTable::get_display_name(static_cast<int>(r)), all[r].count, unit,
                             replay_figure_text(all[r], regular_only[r], extreme_word)));
    if (lines.size() == before) lines.emplace_back(none);
  };
  // Each set of lives is numbered once for both measures.
  const NumberedLives all_cards(lives);
  const NumberedLives regular_cards = all_cards.regular_only();
  section("── 前世未见之卡（自第二世起，与此前每一世相比，按境界） ──", shares_of(all_cards), shares_of(regular_cards),
          "世", "最低", "  （不足两世，无从比较）");
  section("── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──", overlap_of(all_cards), overlap_of(regular_cards),
          "对", "最高", "  （没有两世出身不同而同历一境）");
  lines.emplace_back("── 重逢之卡（此前某一世已见 / 所见） ──");
  if (lives.size() < 2) {
    lines.emplace_back("  （不足两世，无从比较）");
  } else {
    // Both spans end with the last life: the lives are walked once.
    const std::vector<LifeSeen> by_life = seen_by_life(all_cards, lives.size() - 1);
    const auto seen_line = [&](std::size_t first, std::size_t last) {
      const SeenAgain seen = seen_over(by_life, first, last);
      lines.push_back(tfmt("  第 %d–%d 世: %s（%d / %d 张）", static_cast<std::int64_t>(first + 1),
                           static_cast<std::int64_t>(last + 1), replay_percent(seen.share()), seen.met_before,
                           seen.cards));
    };
    seen_line(1, lives.size() - 1);
    // The last five lives: how a player who keeps replaying finds the game.
    if (lives.size() > 6) seen_line(lives.size() - 5, lives.size() - 1);
  }
  lines.emplace_back("── 遇者最多的五条线（遇到者 / 到达该境者） ──");
  const std::vector<ArcShare> arcs = top_arcs_of(all_cards, 5);
  for (const ArcShare& arc : arcs)
    lines.push_back(tfmt("  %s · %s: %s（%d / %d 世）", RealmTable::get_display_name(arc.realm), arc.arc,
                         replay_percent(arc.share()), arc.met, arc.reached));
  if (arcs.empty()) lines.emplace_back("  （没有可比的线）");
  return lines;
}

}  // namespace xianlu::ReplayVariety
