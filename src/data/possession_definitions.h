#pragma once
// PossessionDefinitions: the fixed catalogue of starting relics, fourteen
// objects and the empty choice "none", that a new character may carry from
// setup. No state, no files; lookups hand out copies and never come back empty.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class PossessionDefinitions {
 public:
  static constexpr const char* NONE_ID = "none";
  static constexpr const char* TWIN_FISH_JADE = "twin_fish_jade";
  static constexpr const char* PURE_HEART_BELL = "pure_heart_bell";
  static constexpr const char* BREAKTHROUGH_TALISMAN = "breakthrough_talisman";
  static constexpr const char* MERIDIAN_SILVER_NEEDLE = "meridian_silver_needle";
  static constexpr const char* SUBSTITUTE_SCARECROW = "substitute_scarecrow";
  static constexpr const char* NAMELESS_HEART_SUTRA = "nameless_heart_sutra";
  static constexpr const char* PEACHWOOD_SWORD = "peachwood_sword";
  static constexpr const char* FORTUNE_LONGEVITY_GOURD = "fortune_longevity_gourd";
  static constexpr const char* STYX_LIFE_TALISMAN = "styx_life_talisman";
  static constexpr const char* DRAGON_SEEKING_DISC = "dragon_seeking_disc";
  static constexpr const char* QI_GATHERING_AMBER = "qi_gathering_amber";
  static constexpr const char* SUPREME_BOILED_EGG = "supreme_boiled_egg";
  static constexpr const char* DAO_INVITATION_CARD = "dao_invitation_card";
  static constexpr const char* PILL_FIRE_EMBER = "pill_fire_ember";

  // The setup order: "none" first, then the fourteen relics.
  static constexpr std::array<std::string_view, 15> SETUP_ORDER = {
      "none", "twin_fish_jade", "pure_heart_bell", "breakthrough_talisman", "meridian_silver_needle",
      "substitute_scarecrow", "nameless_heart_sutra", "peachwood_sword", "fortune_longevity_gourd",
      "styx_life_talisman", "dragon_seeking_disc", "qi_gathering_amber", "supreme_boiled_egg",
      "dao_invitation_card", "pill_fire_ember"};

  // The rows, setup id -> RelicDefinition, in setup order (built once, never changed).
  static const Json& DEFINITIONS();

  // The trimmed id when it is a relic of the catalogue, else "none".
  static std::string normalize_id(std::string_view possession_id);
  // A fresh copy of the setup order.
  static std::vector<std::string> get_setup_ids();
  // Deep copy of the relic's row; the "none" row for a blank or unknown id.
  static Json get_definition(std::string_view possession_id);
  static std::string get_relic_name(std::string_view possession_id);
  // Copy of the relic's starting stat modifiers; {} when it has none.
  static Json get_initial_stat_modifiers(std::string_view possession_id);
  static bool is_none(std::string_view possession_id);
  // The setup id of a held possession record (its id, or the relic whose
  // possession id it carries); "none" when it is no relic.
  static std::string resolve_setup_id_for_possession(const Json& possession);
  // Whether the relic only adds stats (its effect text says "无触发效果").
  static bool is_passive_relic(std::string_view possession_id);
  // {title, line} of the reveal when the relic acts, per death scene; {} when it has none.
  static Json get_trigger_presentation(std::string_view possession_id, std::string_view scene = "default");
};

}  // namespace xianlu
