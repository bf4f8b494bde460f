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
  for (std::size_t i = 2; i < lives.size(); ++i) {
    CardIdSet before = replay_all_ids(lives[i - 1]);
    before.merge(replay_all_ids(lives[i - 2]));
    for (int realm = 0; realm < REALMS; ++realm) {
      const CardIdSet met = replay_distinct_ids(lives[i].by_realm[static_cast<std::size_t>(realm)]);
      if (met.empty()) continue;
      const auto fresh = std::count_if(met.begin(), met.end(), [&](const std::string& id) { return !before.contains(id); });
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
  std::vector<std::string> lines{"── 前两世未见之卡（自第三世起，按境界） ──"};
  const std::vector<LifeCards> regular = replay_regular_only(lives);
  const auto fresh = new_card_shares(lives);
  const auto fresh_regular = new_card_shares(regular);
  const auto overlap = cross_origin_overlap(lives);
  const auto overlap_regular = cross_origin_overlap(regular);
  bool any = false;
  for (int realm = 0; realm < REALMS; ++realm) {
    const RealmFigure& f = fresh[static_cast<std::size_t>(realm)];
    if (f.count == 0) continue;
    any = true;
    lines.push_back(tfmt("  %s: %d 世 · %s", RealmTable::get_display_name(realm), f.count,
                         replay_figure_text(f, fresh_regular[static_cast<std::size_t>(realm)], "最低")));
  }
  if (!any) lines.push_back("  （不足三世，无从比较）");
  lines.push_back("── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──");
  any = false;
  for (int realm = 0; realm < REALMS; ++realm) {
    const RealmFigure& f = overlap[static_cast<std::size_t>(realm)];
    if (f.count == 0) continue;
    any = true;
    lines.push_back(tfmt("  %s: %d 对 · %s", RealmTable::get_display_name(realm), f.count,
                         replay_figure_text(f, overlap_regular[static_cast<std::size_t>(realm)], "最高")));
  }
  if (!any) lines.push_back("  （没有两世出身不同而同历一境）");
  return lines;
}

}  // namespace xianlu::ReplayVariety
