#pragma once
// RevealDefinitions: the seventeen one-time reveal cards, full-screen
// announcements of a turning point of a life or the first use of an origin's
// own ledger. Constant; callers get copies.

#include <array>
#include <string>
#include <string_view>

#include "core/json.h"
#include "hooks/run_end_views.h"

namespace xianlu::RevealDefinitions {

inline constexpr const char* DEMON_PATH = "demon_path";
inline constexpr const char* FIRST_SLAY = "first_slay";
inline constexpr const char* HIGH_SLAY = "high_slay";
inline constexpr const char* RARE_TAME = "rare_tame";
inline constexpr const char* SHENTONG = "shentong";
inline constexpr const char* DAO_WED = "dao_wed";
inline constexpr const char* DAO_FALLEN = "dao_fallen";
inline constexpr const char* DABI_CHAMPION = "dabi_champion";
inline constexpr const char* RARE_TREASURE = "rare_treasure";
inline constexpr const char* MECH_HANMEN = "mech_hanmen";
inline constexpr const char* MECH_MEDICINE = "mech_medicine";
inline constexpr const char* MECH_DAOIST = "mech_daoist";
inline constexpr const char* MECH_EXILE = "mech_exile";
inline constexpr const char* MECH_CLAN = "mech_clan";
inline constexpr const char* MECH_ROYAL = "mech_royal";
inline constexpr const char* MECH_RURAL = "mech_rural";
inline constexpr const char* MECH_TIANJIAO = "mech_tianjiao";

inline constexpr std::array<std::string_view, 17> ALL_IDS = {
    DEMON_PATH, FIRST_SLAY,  HIGH_SLAY,   RARE_TAME, SHENTONG,  DAO_WED,   DAO_FALLEN, DABI_CHAMPION, RARE_TREASURE,
    MECH_HANMEN, MECH_MEDICINE, MECH_DAOIST, MECH_EXILE, MECH_CLAN, MECH_ROYAL, MECH_RURAL, MECH_TIANJIAO};

// A copy of the card, {} for an id outside the catalogue.
Json get_payload(std::string_view reveal_id);
bool has_id(std::string_view reveal_id);

// The door GameState's reveal queue reads the catalogue through.
class Catalog : public RevealCatalogView {
 public:
  Json get_payload(const std::string& reveal_id) const override;
};

}  // namespace xianlu::RevealDefinitions
