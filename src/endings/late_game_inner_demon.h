#pragma once
// LateGameDefinitions, the inner-demon vocabulary: where a character's inner
// demon comes from (read off its tags) and how it is worded, the demon levels,
// the kinds of breakthrough failure, and the tooltip text of a tag.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu::LateGameDefinitions {

// Source id -> label.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 13> INNER_DEMON_SOURCE_LABELS = {{
    {"poverty_obsession", "贫弱执念"},
    {"revenge_obsession", "复仇执念"},
    {"genius_pride", "天才骄傲"},
    {"low_aptitude_inferiority", "低资质自卑"},
    {"slaughter_backlash", "杀孽反噬"},
    {"emotion_attachment", "情劫执念"},
    {"clan_grudge", "家族怨结"},
    {"fate_burden", "命格负担"},
    {"missed_fate", "错失仙缘"},
    {"breakthrough_fear", "突破恐惧"},
    {"knowledge_obstacle", "大道知见障"},
    {"demonic_contract", "妖邪契约"},
    {"ascension_obsession", "飞升执念"},
}};

struct TagSources {
  std::string_view tag;
  std::array<std::string_view, 2> sources;  // second may be empty
};
// Tags that bring inner-demon sources, a tag's sources in their order.
inline constexpr std::array<TagSources, 31> TAG_INNER_DEMON_SOURCES = {{
    {"受辱含忍", {"poverty_obsession", ""}},
    {"宿债缠身", {"poverty_obsession", ""}},
    {"拜门被拒", {"poverty_obsession", "missed_fate"}},
    {"嫡庶压迫", {"clan_grudge", ""}},
    {"家族旧债", {"clan_grudge", ""}},
    {"族规压身", {"clan_grudge", ""}},
    {"旧臣牵连", {"revenge_obsession", ""}},
    {"追杀在身", {"revenge_obsession", ""}},
    {"复国诱惑", {"revenge_obsession", "fate_burden"}},
    {"国运心劫", {"fate_burden", ""}},
    {"命格负担", {"fate_burden", ""}},
    {"旧朝命数", {"fate_burden", ""}},
    {"同辈嫉妒", {"genius_pride", ""}},
    {"宗门争抢", {"genius_pride", ""}},
    {"凡骨逆命", {"low_aptitude_inferiority", ""}},
    {"杀心深重", {"slaughter_backlash", ""}},
    {"夺宝者", {"slaughter_backlash", ""}},
    {"趁危取利", {"slaughter_backlash", ""}},
    {"情债未了", {"emotion_attachment", ""}},
    {"尘缘深重", {"emotion_attachment", ""}},
    {"门徒牵挂", {"emotion_attachment", ""}},
    {"道心裂痕", {"breakthrough_fear", ""}},
    {"破境受挫", {"breakthrough_fear", ""}},
    {"道基受损", {"breakthrough_fear", ""}},
    {"知见执念", {"knowledge_obstacle", ""}},
    {"无情苗头", {"knowledge_obstacle", ""}},
    {"以魔入道", {"demonic_contract", ""}},
    {"以魔证道", {"demonic_contract", ""}},
    {"血祭古宝", {"demonic_contract", ""}},
    {"错失飞升契机", {"ascension_obsession", "missed_fate"}},
    {"迟暮争命", {"ascension_obsession", ""}},
}};

inline constexpr const char* DEMON_CALM = "calm";
inline constexpr const char* DEMON_LATENT = "latent";
inline constexpr const char* DEMON_UNSTABLE = "unstable";
inline constexpr const char* DEMON_DANGER = "danger";
inline constexpr const char* DEMON_CRITICAL = "critical";
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> INNER_DEMON_LEVEL_LABELS = {{
    {"calm", "平静"}, {"latent", "微生"}, {"unstable", "动摇"}, {"danger", "险重"}, {"critical", "失控边缘"}}};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> BREAKTHROUGH_FAILURE_LABELS = {{
    {"breakthrough_failed", "破境失败"},
    {"breakthrough_injury", "经脉受创"},
    {"breakthrough_heart_demon", "破境心魔"},
    {"breakthrough_damaged_foundation", "道基受损"},
    {"breakthrough_forced_attempt", "强行冲关"},
    {"breakthrough_late_fear", "高境畏劫"},
}};

// Dual spirit-root ladder stage -> the fortune total its tooltip shows.
inline constexpr std::array<std::pair<std::string_view, std::int64_t>, 10> DUAL_LADDER_FORTUNE = {{
    {"薪火不绝", 5}, {"肃金降润", 5}, {"焚炎噬根", -2}, {"幽澜溃钰", -2}, {"水火不容", 2},
    {"霜锋伐翠", 2}, {"坎离相谐", 6}, {"寒锋归匣", 6}, {"阴阳两仪", 8}, {"生杀合枢", 8}}};

inline constexpr const char* ROYAL_SEAL_TRACE_TAG = "印迹在外";
// Hunt stage 1..3 of the royal seal ledger -> its note.
inline constexpr std::array<std::string_view, 3> ROYAL_HUNT_NOTES = {
    "追杀进度：似有耳目", "追杀进度：刀已在途", "追杀进度：大军压境"};

// Source ids the character's tags bring, first appearance first, no repeats.
std::vector<std::string> get_inner_demon_sources(const Json& character);
// Labels of the ids in order, without repeats; an unknown id is its own label.
std::vector<std::string> source_labels(const std::vector<std::string>& source_ids);
// Level id of an inner-demon value.
std::string inner_demon_level(std::int64_t inner_demon);
// Breakthrough failures the character's tags record.
std::vector<std::string> get_breakthrough_failure_tags(const Json& character);
// Failures of one attempt at `target_realm` of the severity and method.
std::vector<std::string> breakthrough_failure_tags(std::int64_t target_realm, std::string_view severity,
                                                   std::string_view method_name = "");
// Tooltip of a tag: header, description, the modifiers it applied, ladder note.
std::string tag_tooltip_text(std::string_view tag, const Json& stat_modifiers);
// "" or a line break and the dual-ladder line of the tag.
std::string dual_ladder_tooltip_note(std::string_view tag);
// The royal hunt note of the seal-trace tag, else "".
std::string origin_tag_tooltip_note(std::string_view tag, const Json& ledger);

}  // namespace xianlu::LateGameDefinitions
