#include "debug/replay_variety.h"

#include <algorithm>
#include <unordered_set>

#include "core/format.h"
#include "data/realm_table.h"

namespace xianlu::ReplayVariety {

namespace {

using CardIdSet = std::unordered_set<std::string>;

// A card met twice in one life (a quiet year, say) counts once.
CardIdSet replay_distinct_ids(const std::vector<std::string>& ids) { return CardIdSet(ids.begin(), ids.end()); }

CardIdSet replay_all_ids(const LifeCards& life) {
  CardIdSet out;
  for (const auto& ids : life.by_realm) out.insert(ids.begin(), ids.end());
  return out;
}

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

std::array<RealmFigure, REALMS> new_card_shares(const std::vector<LifeCards>& lives) {
  std::array<RealmFigure, REALMS> out{};
  if (lives.size() < 3) return out;
  // The two lives before, each life's cards gathered once as the window moves.
  CardIdSet two_before = replay_all_ids(lives[0]);
  CardIdSet one_before = replay_all_ids(lives[1]);
  for (std::size_t i = 2; i < lives.size(); ++i) {
    if (i > 2) {
      two_before = std::move(one_before);
      one_before = replay_all_ids(lives[i - 1]);
    }
    const auto unseen = [&](const std::string& id) { return !one_before.contains(id) && !two_before.contains(id); };
    for (int realm = 0; realm < REALMS; ++realm) {
      const CardIdSet met = replay_distinct_ids(lives[i].by_realm[static_cast<std::size_t>(realm)]);
      if (met.empty()) continue;
      const auto fresh = std::count_if(met.begin(), met.end(), unseen);
      replay_add_figure(out[static_cast<std::size_t>(realm)], static_cast<double>(fresh) / static_cast<double>(met.size()),
                 true);
    }
  }
  return out;
}

std::array<RealmFigure, REALMS> cross_origin_overlap(const std::vector<LifeCards>& lives) {
  std::array<RealmFigure, REALMS> out{};
  for (int realm = 0; realm < REALMS; ++realm) {
    const auto r = static_cast<std::size_t>(realm);
    std::vector<std::pair<const LifeCards*, CardIdSet>> reached;
    for (const LifeCards& life : lives)
      if (!life.by_realm[r].empty()) reached.emplace_back(&life, replay_distinct_ids(life.by_realm[r]));
    for (std::size_t a = 0; a < reached.size(); ++a)
      for (std::size_t b = a + 1; b < reached.size(); ++b) {
        if (reached[a].first->origin == reached[b].first->origin) continue;
        const CardIdSet& x = reached[a].second;
        const CardIdSet& y = reached[b].second;
        const auto both = std::count_if(x.begin(), x.end(), [&](const std::string& id) { return y.contains(id); });
        const auto either = static_cast<double>(x.size() + y.size()) - static_cast<double>(both);
        replay_add_figure(out[r], static_cast<double>(both) / either, false);
      }
  }
  return out;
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
  section("── 前两世未见之卡（自第三世起，按境界） ──", new_card_shares(lives), new_card_shares(regular), "世", "最低",
          "  （不足三世，无从比较）");
  section("── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──", cross_origin_overlap(lives),
          cross_origin_overlap(regular), "对", "最高", "  （没有两世出身不同而同历一境）");
  return lines;
}

}  // namespace xianlu::ReplayVariety
