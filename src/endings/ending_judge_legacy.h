#pragma once
// Origin legacy endings: what a quiet end of a life made of its origin. Each
// selector only picks the type; the trigger catalogue words it and the
// selector adds the age and realm. None changes the character.

#include <array>
#include <string_view>

#include "core/json.h"

namespace xianlu::EndingJudge {

inline constexpr std::int64_t LEGACY_COMBAT_HERO = 15;
inline constexpr std::int64_t LEGACY_INNER_DEMON = 30;
// Every tag the selectors test, for the content check.
inline constexpr std::array<std::string_view, 64> LEGACY_TESTED_TAGS = {
    "斩断尘缘", "名利缠身", "薪火相传", "收徒", "残灯传薪", "武馆之主", "旧债已清", "心如寒灰", "泥中拔步",
    "残诀夜读", "崖边吐纳", "初通周天", "山灵旧契", "灵脉守护", "故土灵脉", "斩断乡土", "护乡善因", "乡土牵挂",
    "护村善因", "悬壶留名", "城疫三夜", "药毒尽清", "化毒高手", "以人为药", "救人一命", "药香", "雷前清方",
    "旧经异文", "旧符纸痕", "异文入符", "旧经照夜", "香火传灯", "香火护民", "道观", "清修", "清修入道",
    "清名成执", "未度之魂", "妖物记恨", "邪祟缠身", "族中扬名", "族谱留名", "旁支同盟", "族祚已斩", "仙族鼎盛",
    "斩断家因", "偿还家因", "荒边立寨", "沙路界碑", "血债成规", "荒边新规", "重登九五", "斩旧国因", "旧印归尘",
    "王血觉醒", "残印在身", "复国诱惑", "以国运铸道", "护旧民不复国", "复国征程", "山门支柱", "执掌一脉", "同辈共席", "盛名成劫"};

inline constexpr const char* ROYAL_HIDDEN_SEAL_CLAUSE = "枕下那方印早已磨得看不清字。";
inline constexpr const char* ROYAL_HIDDEN_SEALLESS_CLAUSE = "那方印早已不在身边，故国的事也再没对人提起。";
inline constexpr const char* DAOIST_DEBT_SENTENCE = "未度之债尚在，观外灯下仍有什么在等。";

Json _rural_legacy_ending(const Json& character, std::string_view scope);
Json _medicine_legacy_ending(const Json& character, std::string_view scope);
Json _daoist_legacy_ending(const Json& character, std::string_view scope);
Json _clan_legacy_ending(const Json& character, std::string_view scope);
Json _exile_legacy_ending(const Json& character, std::string_view scope);
Json _hanmen_legacy_ending(const Json& character, std::string_view scope);
Json _royal_legacy_ending(const Json& character, std::string_view scope);
Json _sect_heaven_legacy_ending(const Json& character, std::string_view scope);

// The selector of the character's origin for the scope ("mortal",
// "foundation", "golden_core", "late"); {} when none serves or holds.
Json origin_legacy_ending(const Json& character, std::string_view scope);

}  // namespace xianlu::EndingJudge
