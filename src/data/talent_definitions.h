#pragma once
// TalentDefinitions: the nine talents (spirit roots in the broad sense) and
// the element machinery of the dual, single and mutant roots drawn per life.
// Everything is constant; lookups hand out copies.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu {

class TalentDefinitions {
 public:
  static constexpr const char* TALENT_ZALINGGEN = "zalinggen";
  static constexpr const char* TALENT_ZHUOLINGGEN = "zhuolinggen";
  static constexpr const char* TALENT_SHUANGLINGGEN = "shuanglinggen";
  static constexpr const char* TALENT_DANLINGGEN = "danlinggen";
  static constexpr const char* TALENT_YILINGGEN = "yilinggen";
  static constexpr const char* TALENT_JIANLINGGEN = "jianlinggen";
  static constexpr const char* TALENT_TIANLINGGEN = "tianlinggen";
  static constexpr const char* TALENT_XUANLINGGEN = "xuanlinggen";
  static constexpr const char* TALENT_XULINGGEN = "xulinggen";

  // The nine ids in catalogue order.
  static constexpr std::array<std::string_view, 9> ALL_TALENT_IDS = {
      "zalinggen", "zhuolinggen", "shuanglinggen", "danlinggen", "yilinggen",
      "jianlinggen", "tianlinggen", "xuanlinggen", "xulinggen"};

  using Pair = std::pair<std::string_view, std::string_view>;
  // Rank (a rarity id) -> label.
  static constexpr std::array<Pair, 7> RANK_LABELS = {{
      {"white", "凡品"}, {"green", "良品"}, {"blue", "上品"}, {"purple", "极品"},
      {"orange", "秘宝"}, {"red", "灵宝"}, {"pink", "古宝"},
  }};
  static constexpr std::array<Pair, 7> RANK_CONTENT_TAGS = {{
      {"white", "aptitude_rank_white"}, {"green", "aptitude_rank_green"}, {"blue", "aptitude_rank_blue"},
      {"purple", "aptitude_rank_purple"}, {"orange", "aptitude_rank_orange"}, {"red", "aptitude_rank_red"},
      {"pink", "aptitude_rank_pink"},
  }};
  static constexpr std::array<Pair, 7> TYPE_LABELS = {{
      {"spirit_root", "灵根型"}, {"comprehension", "剑修"}, {"body", "浊脉"}, {"mind", "灵慧"},
      {"fortune", "通灵"}, {"fate", "宿命"}, {"mutant", "异变"},
  }};
  static constexpr std::array<Pair, 7> TYPE_CONTENT_TAGS = {{
      {"spirit_root", "aptitude_type_spirit_root"}, {"comprehension", "aptitude_type_comprehension"},
      {"body", "aptitude_type_body"}, {"mind", "aptitude_type_mind"}, {"fortune", "aptitude_type_fortune"},
      {"fate", "aptitude_type_fate"}, {"mutant", "aptitude_type_mutant"},
  }};
  // Older names of talents, as older saves and content still write them.
  static constexpr std::array<Pair, 14> LEGACY_TO_ID = {{
      {"天灵根", "tianlinggen"}, {"杂灵根", "zalinggen"}, {"悟性平平", "danlinggen"},
      {"剑道奇才", "jianlinggen"}, {"天生道体", "xulinggen"}, {"五行灵根", "yilinggen"},
      {"凡骨", "zhuolinggen"}, {"通灵之体", "xuanlinggen"}, {"jiandao", "jianlinggen"},
      {"wuxingpingping", "danlinggen"}, {"wuxinglinggen", "yilinggen"}, {"fangu", "zhuolinggen"},
      {"tongling", "xuanlinggen"}, {"daoti", "xulinggen"},
  }};

  // The five elements, in canonical order, and the three mutant ones.
  static constexpr std::array<std::string_view, 5> ELEMENTS = {"金", "木", "水", "火", "土"};
  static constexpr std::array<std::string_view, 3> MUTANT_ELEMENTS = {"冰", "雷", "风"};
  static constexpr std::array<std::string_view, 5> ELEMENT_TAGS = {"金灵根", "木灵根", "水灵根", "火灵根", "土灵根"};
  static constexpr std::array<std::string_view, 3> MUTANT_ELEMENT_TAGS = {"冰灵根", "雷灵根", "风灵根"};
  // Element -> skill trait.
  static constexpr std::array<Pair, 8> ELEMENT_TRAITS = {{
      {"金", "metal"}, {"木", "wood"}, {"水", "water"}, {"火", "fire"},
      {"土", "earth"}, {"冰", "ice"}, {"雷", "thunder"}, {"风", "wind"},
  }};

  // One pair of a dual root: generating (sheng) or overcoming, with its base tag.
  struct DualCombo {
    std::string_view first, second;
    bool sheng;
    std::string_view base_tag;
  };
  static constexpr std::array<DualCombo, 4> DUAL_COMBOS = {{
      {"木", "火", true, "薪火不绝"},
      {"金", "水", true, "肃金降润"},
      {"水", "火", false, "水火不容"},
      {"金", "木", false, "霜锋伐翠"},
  }};
  // The ten rungs of the dual-root ladders; a character holds at most one.
  static constexpr std::array<std::string_view, 10> DUAL_LADDER_TAGS = {
      "薪火不绝", "肃金降润", "焚炎噬根", "幽澜溃钰", "水火不容",
      "霜锋伐翠", "坎离相谐", "寒锋归匣", "阴阳两仪", "生杀合枢"};

  // Root kind ("single", "mutant", "dual") -> the tags of that kind.
  static std::vector<std::string> ROOT_ELEMENT_TAGS(std::string_view kind);

  // Element -> four lines, one per breakthrough from foundation to spirit transformation.
  static const std::vector<std::pair<std::string, std::vector<std::string>>>& SINGLE_DIVIDEND_NOTES();
  // The four lines of an element; empty when it has none.
  static std::vector<std::string> single_dividend_notes(std::string_view element);

  // Talents whose rank tables read differently from their colour.
  static constexpr std::array<Pair, 1> RANK_TABLE_OVERRIDE = {{{"xuanlinggen", "white"}}};
  static constexpr std::array<Pair, 1> RANK_RATE_TABLE_OVERRIDE = {{{"xuanlinggen", "green"}}};

  // The rows, id -> definition, in catalogue order (built once, never changed).
  static const Json& DEFINITIONS();

  // The id of a reference (id, full name, visible tag or older alias); "" when none.
  static std::string get_talent_id(std::string_view reference);
  static bool is_known_talent(std::string_view reference);
  // The row, read in place; {} when the reference names no talent.
  static const Json& get_definition(std::string_view reference);
  // The talent's display colour; "white" when unrecognised.
  static std::string get_rarity(std::string_view reference);
  // The nine full names in catalogue order.
  static std::vector<std::string> get_all_talent_names();
  // The talent fields of a character; danlinggen's for an unknown reference.
  static Json build_character_talent_data(std::string_view reference);
  // Label of a rank / type; the text itself when unlisted.
  static std::string get_rank_label(std::string_view rank);
  static std::string get_type_label(std::string_view type);
  // -1, 0 or 1 by position on the rarity ladder (an unknown rank counts as white).
  static int compare_ranks(std::string_view a, std::string_view b);
  static std::vector<std::string> get_visible_tags(std::string_view reference);
  // Rank tag, type tag, then the row's own tags, without repeats.
  static std::vector<std::string> get_content_tags(std::string_view reference);
  static Json get_initial_stat_modifiers(std::string_view reference);
  static std::vector<std::string> get_core_advantages(std::string_view reference);
  static std::vector<std::string> get_core_costs(std::string_view reference);
  static std::vector<std::string> get_route_tendencies(std::string_view reference);
  static std::vector<std::string> get_immortal_fate_bias(std::string_view reference);

  // Draws this life's root ({"dual": [..]}, {"single": [..]}, {"mutant": [..]} or {}).
  static Json roll_talent_root(std::string_view reference);
  // "木火灵根", "金灵根", ...; "" for an empty root.
  static std::string talent_root_display(const Json& root);
  // The DUAL_COMBOS row of a dual root as a record {elements, sheng, base_tag}; {} when none.
  static Json dual_combo_of(const Json& root);
  // The root's tag: a dual pair's base tag, else "<element>灵根"; "" when none.
  static std::string talent_root_base_tag(const Json& root);
  // Skill traits of the root; jianlinggen is always ["sword"].
  static std::vector<std::string> talent_root_skill_traits(std::string_view reference, const Json& root);
  // The rank most tables rate the talent by (xuanlinggen counts as white).
  static std::string get_table_rank(std::string_view reference);
  // The rank of the breakthrough talent bonus: green for xuanlinggen, else the fallback.
  static std::string get_rate_table_rank(std::string_view reference, std::string_view fallback_rank);
};

}  // namespace xianlu
