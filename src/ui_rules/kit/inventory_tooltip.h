#pragma once
// InventoryTooltip: the tooltip texts of the character's tags and possessions
// (what a tag or item is, what it does to the stats, whether a relic still
// protects, how a skill counts, what a high talisman adds to the tribulation).
// Plain text, lines separated by newlines, built afresh from the live life.

#include <string>

#include "core/json.h"

namespace xianlu {

class GameState;

class InventoryTooltip {
 public:
  explicit InventoryTooltip(const GameState& state) : _state(state) {}

  // The tag's tooltip: assist line, description and modifiers, origin note.
  std::string tag_tooltip(const std::string& tag) const;
  // The possession's tooltip, by its content type.
  std::string possession_tooltip(const Json& possession) const;
  // The lines of the two side skills, each after a newline; "" without any.
  std::string skill_side_lines() const;
  // What a skill slot adds ("岁月修行 +5% · 突破把握 +2%"), or "无加成".
  static std::string format_trio_parts(const Json& contribution);
  // A talisman's tooltip from its record and the stat modifiers it gives
  // (the live life's, or an archived life's own).
  static std::string talisman_text(const Json& possession, const Json& modifiers);

 private:
  std::string assist_line(const std::string& tag) const;
  std::string relic_tooltip(const Json& possession, const std::string& relic_id) const;
  std::string skill_tooltip(const Json& possession) const;
  std::string talisman_tooltip(const Json& possession) const;
  std::string other_tooltip(const Json& possession) const;

  const GameState& _state;
};

}  // namespace xianlu
