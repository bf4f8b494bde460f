#pragma once
// The ending's words held to what the life had: the poor scholar's half book
// stands in the hanmen endings only for a life that found it and kept it, the
// royal heir's seal only for one that still has it, and the clan's hall and
// register mourn only a clan branch that is still of it. An abbey child that
// went on to a sect dies in the sect: its endings take the sect's wordings;
// one that wandered off loose dies on the road, without the abbey's bell.

#include <array>
#include <string_view>
#include <utility>

#include "core/json.h"
#include "data/sect_definitions.h"

namespace xianlu::EndingJudge {

// Tags under which a hanmen life has the half book of the broken temple (or a
// lamp's book passed on), and the tag of the book sold or burnt.
inline constexpr std::array<std::string_view, 4> HALF_BOOK_TAGS = {"残诀夜读", "崖边吐纳", "残卷传灯", "残诀补全"};
inline constexpr std::string_view HALF_BOOK_LOST_TAG = "半本书已失";
// Words of the endings that put the book in the scene.
inline constexpr std::array<std::string_view, 3> HALF_BOOK_WORDS = {"残卷", "残书", "半卷"};

// The seal the royal heir is born with, as the ending texts and the possessions name it.
inline constexpr std::string_view ROYAL_SEAL_POSSESSION = "残缺王印";
inline constexpr std::string_view ROYAL_SEAL_WORD = "残印";
// Tags under which a clan branch's life is no longer the clan's: it carried
// its tablets out, was struck from the register, the clan scattered, or it
// cut the ties for good.
inline constexpr std::array<std::string_view, 4> CLAN_LEFT_TAGS = {"出族自立", "断籍之人", "族祚已斩", "斩断家因"};
// Each clause of a clan ending that has the clan mourn, and the same moment told without it.
extern const std::array<std::pair<std::string_view, std::string_view>, 19> CLANLESS;

// The martial hero's ending as a mortal tells it (the decades of roaming, the
// blade hung up in old age), and the same moments of a life that cultivated.
inline constexpr std::string_view JIANGHU_HERO_TYPE = "hanmen_jianghu_hero";
extern const std::array<std::pair<std::string_view, std::string_view>, 2> CULTIVATED_HERO;
inline constexpr const auto& SECT_MEMBER_TAGS = SectDefinitions::MEMBER_RANK_TAGS;
// The martial master's ending opens a hall on the broken temple's site; a
// life that came to it by teaching alone (a disciple, the lamp's book handed
// on) never opened one, and is told as what it did.
inline constexpr std::string_view MARTIAL_MASTER_TYPE = "hanmen_martial_master";
inline constexpr std::string_view MARTIAL_HALL_TAG = "武馆之主";
extern const std::array<std::pair<std::string_view, std::string_view>, 1> HALLLESS_MASTER;
// The wasteland hero's ending as the camp tells it (the bones that walked the
// waste), and the same moments of one who went into a sect and rose in it.
inline constexpr std::string_view WASTELAND_HERO_TYPE = "exile_people_wasteland_hero";
extern const std::array<std::pair<std::string_view, std::string_view>, 2> SECT_WASTELAND_HERO;
// A life that went into a sect, by its name or its rank: walking out of the
// sect leaves its name on the life.
bool joined_a_sect(const Json& character);
// A life on a sect's roll as it stands: the roll's hidden fact, which a walk
// out takes away, or a member's rank.
bool on_a_sects_roll(const Json& character);
// Words of the abbey's own deathbed: its lamp, its hall, the cave behind it,
// a whole life spent in it.
inline constexpr std::array<std::string_view, 6> ABBEY_DEATHBED_WORDS = {"长明灯",   "在观中",   "在观里",
                                                                        "观后洞府", "观后山洞", "在旧观里过完了一生"};

bool holds_half_book(const Json& character);
bool holds_royal_seal(const Json& character);
bool left_the_clan(const Json& character);
// An abbey child that went on to a sect.
bool left_the_abbey(const Json& character);
// The tag of the abbey handed on to the character, who then keeps it.
inline constexpr std::string_view ABBEY_HEIR_TAG = "观主衣钵";
// An abbey child that turned loose cultivator, or walked out of the sect it
// went to, and never took the abbey over: it died on the road, not in the abbey.
bool wandered_from_the_abbey(const Json& character);
// Each clause of the abbey's deathbed, and the same moment told on the road.
extern const std::array<std::pair<std::string_view, std::string_view>, 51> ABBEYLESS;
// The keeper's ending, which the abbey tag every abbey child keeps may pick,
// and its sentence told of one that left the abbey for a sect or the road.
inline constexpr std::string_view TEMPLE_KEEPER_TYPE = "daoist_temple_keeper";
extern const std::array<std::pair<std::string_view, std::string_view>, 1> KEEPER_GONE_FROM_THE_ABBEY;
// Each clause of a sect's ending that has the sect mourn one of its own,
// told of a life that went down the demon's path: its mourners are demons.
extern const std::array<std::pair<std::string_view, std::string_view>, 2> DEMON_IN_SECT;
// The tag of a golden core who took the small sect's master's seal, and each
// clause of a sect's ending that dies it an elder, told of the sect's master.
inline constexpr std::string_view SECT_HEAD_TAG = "小宗之主";
extern const std::array<std::pair<std::string_view, std::string_view>, 1> SECT_HEADED;
// A death the years brought, of a life not on the demon's path, whose end
// burns it away or leaves it unsated: the only end the lowest fulfilment
// tier reads as a content life.
bool ended_calmly(const Json& ending, const Json& character);
// The ending with its text told without the book, where a hanmen life has
// none, without the seal, where a royal life has sunk, given or buried it,
// without the clan, where a clan life left it, and the martial hero's blade
// and roaming as a cultivator's, where the life entered the Dao's realms;
// a sect's master dies its master, not its elder, and the wasteland's hero
// who went into a sect is told as one.
Json true_to_the_life(const Json& character, Json ending);

}  // namespace xianlu::EndingJudge
