#pragma once
// BiographyBuilder: tells a finished life as a narrative (verdict, origin,
// the turning points, what it left, a closing line) and as a chronicle, one
// row per history entry. It holds nothing; the same life reads the same.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "hooks/archive_hooks.h"

namespace xianlu {

class BiographyBuilder {
 public:
  static constexpr const char* SECTION_ORIGIN = "来历";
  static constexpr const char* SECTION_LIFE = "平生";
  static constexpr const char* SECTION_LEGACY = "名与物";
  static constexpr std::array<std::string_view, 6> REALM_ORDER = {"凡人", "炼气", "筑基", "金丹", "元婴", "化神"};
  static constexpr const char* DAO_ANCHOR_CHIP = "仙缘入道";
  static constexpr std::size_t HIGHLIGHT_MAX = 8;
  static constexpr std::int64_t DEFAULT_MILESTONE_IMPORTANCE = 60;
  static constexpr std::int64_t REGULAR_WEIGHT_FLOOR = 2;
  static constexpr std::int64_t REGULAR_WEIGHT_IMPORTANCE = 8;
  static constexpr std::array<std::string_view, 3> NOTABLE_RARITIES = {"orange", "red", "pink"};
  static constexpr std::size_t NOTABLE_TAG_MAX = 4;
  static constexpr std::size_t NOTABLE_ITEM_MAX = 3;
  static constexpr std::size_t CHRONICLE_MAX_ROWS = 60;

  static const std::array<std::pair<std::string_view, std::int64_t>, 15>& MILESTONE_IMPORTANCE();
  // Closing family -> base line and its two extra lines.
  struct ClosingFamily {
    std::string_view family;
    std::vector<std::string_view> types;
    std::string_view base;
    std::array<std::string_view, 2> extra;
  };
  static const std::vector<ClosingFamily>& CLOSING_FAMILIES();
  static const std::vector<std::pair<std::string_view, std::string_view>>& REALM_KEYWORDS();

  // The biography is the narrative (the archive builds it once for both keys).
  std::string build(const Json& character, const Json& ending) const;
  std::string build_narrative(const Json& character, const Json& ending) const;
  Json build_narrative_blocks(const Json& character, const Json& ending) const;
  Json build_chronicle_rows(const Json& character, const Json& ending) const;
  std::string build_chronicle(const Json& character, const Json& ending) const;
  // The narrative and the chronicle at once, the history read once for both.
  void build_texts(const Json& character, const Json& ending, std::string& narrative, std::string& chronicle) const;
  std::string chronicle_subtitle(const Json& character, std::string_view ending_type = "") const;

  std::string _verdict_text(const Json& character, const Json& ending) const;
  std::string _realm_display_name(const Json& character, std::string_view ending_type) const;
  std::string _origin_flavor(const Json& character) const;
  // Index into the history, -1 when the life never found the Dao.
  int _find_dao_anchor(const Json& history) const;
  // History indices of the last entry of each realm, in realm order.
  std::vector<int> _ordered_breakpoints(const Json& history) const;
  std::vector<int> _highlight_entries(const Json& history, int anchor, const std::vector<int>& breakpoints) const;
  std::string _life_line_text(const Json& entry) const;
  std::vector<std::string> _notable_paragraphs(const Json& character) const;
  // "" when the type has no closing family.
  std::string _closing_line(std::string_view ending_type, const std::string& seed_text) const;
  static std::string _clean(std::string_view text);
  static std::string _ensure_period(std::string_view text);
  static std::string _age_prefixed(std::int64_t age, const std::string& text);
  static std::string _entry_key(const Json& entry);
  static int _entry_realm_index(const Json& entry);
  static bool _is_dao_anchor(const Json& entry);
  static std::string _realm_text(std::int64_t realm_index);
};

// The door the archive writes the three biography texts through.
class BiographyArchiveWriter : public BiographyWriter {
 public:
  std::string build(const Json& character, const Json& ending) const override;
  std::string build_narrative(const Json& character, const Json& ending) const override;
  std::string build_chronicle(const Json& character, const Json& ending) const override;
  void build_texts(const Json& character, const Json& ending, std::string& narrative,
                   std::string& chronicle) const override;
};

}  // namespace xianlu
