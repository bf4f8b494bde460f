#pragma once
// LinggenRevealDefs: the full-screen cards that reveal a character's spirit
// root, on entering the Dao (entry card) or at the top of a root trial (apex
// card). Cards are built afresh from constants and the numeric model.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"

namespace xianlu {

class LinggenRevealDefs {
 public:
  using Pair = std::pair<std::string_view, std::string_view>;

  // The sixteen entry-card keys, in order.
  static constexpr std::array<std::string_view, 16> ENTRY_KEYS = {
      "dual_muhuo", "dual_jinshui", "dual_shuihuo", "dual_jinmu",
      "single_jin", "single_mu", "single_shui", "single_huo", "single_tu",
      "mutant_bing", "mutant_lei", "mutant_feng",
      "static_jian", "static_tian", "static_xuan", "static_xu"};
  // Joined root elements -> entry key.
  static constexpr std::array<Pair, 12> ROOT_KEY_BY_COMBO = {{
      {"木火", "dual_muhuo"}, {"金水", "dual_jinshui"}, {"水火", "dual_shuihuo"}, {"金木", "dual_jinmu"},
      {"金", "single_jin"}, {"木", "single_mu"}, {"水", "single_shui"}, {"火", "single_huo"},
      {"土", "single_tu"}, {"冰", "mutant_bing"}, {"雷", "mutant_lei"}, {"风", "mutant_feng"},
  }};
  // Talents whose card does not depend on a drawn root.
  static constexpr std::array<Pair, 4> STATIC_KEY_BY_TALENT = {{
      {"jianlinggen", "static_jian"}, {"tianlinggen", "static_tian"},
      {"xuanlinggen", "static_xuan"}, {"xulinggen", "static_xu"},
  }};
  // Apex tag -> apex card key, and the talent the apex belongs to.
  static constexpr std::array<Pair, 5> APEX_TAG_TO_KEY = {{
      {"阴阳两仪", "apex_dual_shuihuo"}, {"生杀合枢", "apex_dual_jinmu"}, {"冰心不染", "apex_mutant_bing"},
      {"雷破万障", "apex_mutant_lei"}, {"风过无痕", "apex_mutant_feng"},
  }};
  static constexpr std::array<Pair, 5> APEX_TAG_TO_TALENT = {{
      {"阴阳两仪", "shuanglinggen"}, {"生杀合枢", "shuanglinggen"}, {"冰心不染", "yilinggen"},
      {"雷破万障", "yilinggen"}, {"风过无痕", "yilinggen"},
  }};

  // The entry-card key of a talent and its root; "" when it has no card.
  static std::string entry_key_for_root(std::string_view talent_id, const Json& root);
  // The card {kind, title, subtitle, mech, summary, art_path}; {} for a key without a card.
  // A non-empty `lost` marks an entry card as a sect re-test that replaced that talent.
  static Json build_item(std::string_view key, std::string_view lost = "");
  // Speed modifier as the cards show it: "+15%", "-10%", "+0%".
  static std::string format_speed(double modifier);
};

}  // namespace xianlu
