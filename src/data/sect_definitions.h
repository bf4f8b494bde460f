#pragma once
// SectDefinitions: the vocabulary and records of sect membership (states,
// ranks, offices and their titles, the affiliation and sect world state) and
// the sect profiles of assets/data/sects/sect_definitions.json with the
// weighted choice of a sect to join or to face.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"

namespace xianlu::SectDefinitions {

inline constexpr const char* SECT_DEFINITIONS_PATH = "assets/data/sects/sect_definitions.json";
// Tags a member of a sect holds, whichever rank: what the story and the endings
// take as proof the life is of a sect.
inline constexpr std::array<std::string_view, 6> MEMBER_RANK_TAGS = {"外门弟子", "内门弟子", "真传弟子",
                                                                    "宗门弟子", "宗门执事", "魔门弟子"};
// The hidden fact of a life on a sect's roll, whatever its rank or none:
// given wherever the life joins or moves sect, taken where it walks out.
inline constexpr std::string_view ON_ROLL_TAG = "宗门在册";

inline constexpr std::array<std::string_view, 7> STATES = {"none",   "applicant", "member",          "guest",
                                                           "former", "rejected",  "loose_cultivator"};
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> RANKS = {{
    {"none", ""},
    {"servant", "杂役弟子"},
    {"outer", "外门弟子"},
    {"inner", "内门弟子"},
    {"core", "嫡传弟子"},
    {"guest_elder", "客卿"},
    {"elder", "长老"},
    {"leader", "长老"},
}};
struct Office {
  std::string_view id;
  std::string_view title;
  int priority;
};
inline constexpr std::array<Office, 12> OFFICES = {{
    {"deacon", "执事", 10},
    {"hall_deputy", "副堂主", 20},
    {"hall_master", "堂主", 30},
    {"peak_deputy", "副峰主", 40},
    {"peak_master", "峰主", 50},
    {"guardian", "护法", 55},
    {"teaching_elder", "传功长老", 60},
    {"discipline_elder", "戒律长老", 60},
    {"chief_seat", "首座", 65},
    {"grand_elder", "太上长老", 70},
    {"vice_leader", "副宗主", 80},
    {"sect_leader", "宗主", 90},
}};
inline constexpr std::array<std::string_view, 6> SPIRIT_VEIN_STATUSES = {"none", "rumored", "disputed",
                                                                         "held", "lost",    "shared"};
inline constexpr std::array<std::string_view, 2> MEMBER_TAGS = {"宗门弟子", "宗门新客"};
inline constexpr std::array<std::string_view, 3> GUEST_TAGS = {"宗门客卿", "宗门耳目", "客卿长老"};
inline constexpr std::array<std::string_view, 3> LOOSE_TAGS = {"散修", "独行入道", "不入宗门"};
inline constexpr std::array<std::string_view, 2> CLAN_TIED_TAGS = {"家族", "世家旁支"};

// Vocabulary.
std::string office_title(std::string_view office);
std::string normalize_office(std::string_view office);
Json normalize_offices(const Json& offices);
std::string highest_office(const Json& offices);
std::string normalize_state(std::string_view state);
std::string normalize_rank(std::string_view rank);
std::string rank_title(const Json& affiliation);
std::string normalize_spirit_vein_status(std::string_view status);

// Records.
Json empty_affiliation();
Json empty_world_state();
Json normalize_affiliation(const Json& raw, const Json& tags = Json::array());
Json normalize_world_state(const Json& raw);
std::string sect_state_from_affiliation(const Json& affiliation, const Json& tags = Json::array());
Json apply_definition_to_affiliation(const Json& affiliation, const Json& profile);
Json build_affiliation(const Json& profile, std::string_view state, std::string_view rank, std::int64_t age,
                       std::int64_t realm, const Json& existing = Json::object());

// Profiles.
Json get_all_definitions();
Json get_definition(std::string_view id);
bool is_known_sect_id(std::string_view id);
Json get_default_definition();
Json instantiate_definition(const Json& profile, const Json& character, std::string_view purpose = "join");
std::string core_skill_for(const Json& profile, std::int64_t index = 0);
Json select_candidate(const Json& character, std::string_view purpose = "join");
Json select_external_candidate(const Json& character, std::string_view purpose = "rival");

// Forgets the loaded profiles and the recent candidate.
void reset_for_tests();

}  // namespace xianlu::SectDefinitions
