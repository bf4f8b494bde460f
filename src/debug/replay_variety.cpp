#include "debug/replay_variety.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/format.h"
#include "data/realm_table.h"

namespace xianlu::ReplayVariety {

namespace {

void replay_add_figure(RealmFigure& f, double value, bool lowest) {
  f.extreme = f.count == 0 ? value : (lowest ? std::min(f.extreme, value) : std::max(f.extreme, value));
  f.mean += (value - f.mean) / static_cast<double>(++f.count);
}

std::string replay_percent(double share) { return tfmt("%.1f%%", 100.0 * share); }

// The lives with only the cards of the realms' regular pools: openings,
// milestones, beats and epilogues come to every life by design.
std::vector<LifeCards> replay_regular_only(const std::vector<LifeCards>& lives) {
  std::vector<LifeCards> out;
  out.reserve(lives.size());
  for (const LifeCards& life : lives) {
    LifeCards& kept = out.emplace_back();
    kept.origin = life.origin;
    for (std::size_t r = 0; r < life.by_realm.size(); ++r)
      for (const std::string& id : life.by_realm[r])
        if (id.find(REGULAR_POOL_MARK) != std::string::npos) kept.by_realm[r].push_back(id);
  }
  return out;
}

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

// Every card id and origin of the lives as a small number, and each life's
// cards in a realm as its sorted distinct numbers (a card met twice in one
// life, a quiet year say, counts once): the measures compare numbers instead
// of hashing texts, pair by pair.
struct NumberedLives {
  std::vector<std::array<std::vector<std::uint32_t>, REALMS>> cards;  // by life, then realm
  std::vector<std::uint32_t> origins;                                 // by life
  std::uint32_t ids = 0;                                              // distinct card ids

  explicit NumberedLives(const std::vector<LifeCards>& lives) {
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    std::unordered_map<std::string_view, std::uint32_t> origin_numbers;
    cards.resize(lives.size());
    origins.reserve(lives.size());
    for (std::size_t i = 0; i < lives.size(); ++i) {
      origins.push_back(
          origin_numbers.emplace(lives[i].origin, static_cast<std::uint32_t>(origin_numbers.size())).first->second);
      for (std::size_t r = 0; r < REALMS; ++r) {
        std::vector<std::uint32_t>& met = cards[i][r];
        met.reserve(lives[i].by_realm[r].size());
        for (const std::string& id : lives[i].by_realm[r])
          met.push_back(numbers.emplace(id, static_cast<std::uint32_t>(numbers.size())).first->second);
        std::sort(met.begin(), met.end());
        met.erase(std::unique(met.begin(), met.end()), met.end());
      }
    }
    ids = static_cast<std::uint32_t>(numbers.size());
  }
};

std::int64_t common_count(const std::vector<std::uint32_t>& x, const std::vector<std::uint32_t>& y) {
  std::int64_t both = 0;
  for (auto a = x.begin(), b = y.begin(); a != x.end() && b != y.end();) {
    if (*a < *b) ++a;
    else if (*b < *a) ++b;
    else ++both, ++a, ++b;
  }
  return both;
}

std::array<RealmFigure, REALMS> shares_of(const NumberedLives& numbered) {
  std::array<RealmFigure, REALMS> out{};
  const std::size_t lives = numbered.cards.size();
  if (lives < 3) return out;
  // The last life before this one that met each card anywhere; -1 for none.
  std::vector<std::int64_t> last_met(numbered.ids, -1);
  const auto note_life = [&](std::size_t i) {
    for (const auto& met : numbered.cards[i])
      for (const std::uint32_t id : met) last_met[id] = static_cast<std::int64_t>(i);
  };
  note_life(0);
  note_life(1);
  for (std::size_t i = 2; i < lives; ++i) {
    // Unseen: neither of the two lives before met it.
    const auto window = static_cast<std::int64_t>(i) - 2;
    for (int realm = 0; realm < REALMS; ++realm) {
      const std::vector<std::uint32_t>& met = numbered.cards[i][static_cast<std::size_t>(realm)];
      if (met.empty()) continue;
      const auto fresh = std::count_if(met.begin(), met.end(), [&](std::uint32_t id) { return last_met[id] < window; });
      replay_add_figure(out[static_cast<std::size_t>(realm)], static_cast<double>(fresh) / static_cast<double>(met.size()),
                 true);
    }
    note_life(i);
  }
  return out;
}

std::array<RealmFigure, REALMS> overlap_of(const NumberedLives& numbered) {
  std::array<RealmFigure, REALMS> out{};
  for (int realm = 0; realm < REALMS; ++realm) {
    const auto r = static_cast<std::size_t>(realm);
    std::vector<std::size_t> reached;
    for (std::size_t i = 0; i < numbered.cards.size(); ++i)
      if (!numbered.cards[i][r].empty()) reached.push_back(i);
    for (std::size_t a = 0; a < reached.size(); ++a)
      for (std::size_t b = a + 1; b < reached.size(); ++b) {
        if (numbered.origins[reached[a]] == numbered.origins[reached[b]]) continue;
        const std::vector<std::uint32_t>& x = numbered.cards[reached[a]][r];
        const std::vector<std::uint32_t>& y = numbered.cards[reached[b]][r];
        const std::int64_t both = common_count(x, y);
        const auto either = static_cast<double>(x.size() + y.size()) - static_cast<double>(both);
        replay_add_figure(out[r], static_cast<double>(both) / either, false);
      }
  }
  return out;
}

}  // namespace

std::array<RealmFigure, REALMS> new_card_shares(const std::vector<LifeCards>& lives) {
  return shares_of(NumberedLives(lives));
}

std::array<RealmFigure, REALMS> cross_origin_overlap(const std::vector<LifeCards>& lives) {
  return overlap_of(NumberedLives(lives));
}

std::vector<std::string> report_lines(const std::vector<LifeCards>& lives) {
  const std::vector<LifeCards> regular = replay_regular_only(lives);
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
  const NumberedLives regular_cards(regular);
  section("── 前两世未见之卡（自第三世起，按境界） ──", shares_of(all_cards), shares_of(regular_cards), "世", "最低",
          "  （不足三世，无从比较）");
  section("── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──", overlap_of(all_cards), overlap_of(regular_cards),
          "对", "最高", "  （没有两世出身不同而同历一境）");
  return lines;
}

}  // namespace xianlu::ReplayVariety
