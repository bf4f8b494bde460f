/*
 * Keeps the wording and starting numbers of each relic as C++ rows, turns them once into a JSON
 * table keyed by setup id, and answers lookups from that table. Lookups by id normalise it first,
 * so a blank or unknown id lands on the "none" row. The table is built on first use and stays
 * constant, so references into it remain valid until static objects are destroyed. Only
 * resolve_setup_id_for_possession also understands the prefixed possession ids.
 */
#include "data/possession_definitions.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/text.h"

namespace xianlu {

namespace {

// Replacement title and line for one scene. The scene name becomes a JSON key, so a repeat within
// one relic would overwrite the earlier row.
struct SceneRow {
  std::string scene, title, line;
};

// Source form of a relic. Where stats, trigger_title or scenes are empty, build_row leaves the key
// out, so readers of the JSON must cope with a missing key.
struct RelicRow {
  // The id keys the table and, except for "none", also forms the possession id and the icon path,
  // so renaming it changes all three.
  std::string id, name, rarity;
  std::vector<std::pair<std::string, int>> stats;  // empty = no stat_modifiers
  std::string summary, effect_text, limit_text;
  // The line is only written together with a title; without a title it never reaches the JSON.
  std::string trigger_title, trigger_line;  // "" = none
  std::vector<SceneRow> scenes;
};

// Keep the ids in step with SETUP_ORDER: a relic added only here would be found by its setup id
// but not by its possession id. The phrase 无触发效果 in effect_text is data too, since
// is_passive_relic searches for it; rewording it changes behaviour as well as display.
const std::vector<RelicRow>& relic_rows() {
  static const std::vector<RelicRow> rows = {
      {.id = "none", .name = "无根灵草", .rarity = "white",
       .stats = {{"fortune", 2}, {"cultivation", 2}, {"lifespan", 2}},
       .summary = "一株离了土也能活的野草，揣在怀里，聊胜于无。",
       .effect_text = "开局机缘+2、修为+2、寿元+2，无触发效果。",
       .limit_text = "不能救命，不能镇压心魔，不能抵挡破境反噬，也不能在斗法中替你挡灾。",
       .trigger_title = "", .trigger_line = "", .scenes = {}},
      {.id = "twin_fish_jade", .name = "双鱼玉佩", .rarity = "orange", .stats = {{"fortune", 10}},
       .summary = "一对首尾相衔的双鱼玉佩，温润如脂，传说能替主人挡下一次死劫。",
       .effect_text = "开局机缘+10。斗法身死、奇遇暴毙、走火入魔、寿元耗尽或破境反噬将死之时，玉佩碎裂，"
                      "保你不死一次并续寿六十年；走火时还会驱散魔念。",
       .limit_text = "被追杀而死、主动求死、飞升雷劫、寿元硬上限与魔道终局都不会触发；"
                     "每挡下一次死劫都有代价，此后的因果仍由你自己承担。",
       .trigger_title = "死里逃生",
       .trigger_line = "刀光落下的一刻，双鱼玉佩迸出一道白光，替你挡下了这一劫。",
       .scenes = {{"demon_death", "走火得脱", "魔潮翻涌之际，玉佩清光流转，将汹涌的魔念一寸寸压了回去。"},
                  {"natural_death", "寿尽夺回", "命灯将熄时，玉佩碎作点点荧光，硬生生为你夺回六十年寿元。"},
                  {"breakthrough_death", "破境夺回", "破境反噬的一瞬，玉佩碎成漫天光屑，把你从鬼门关前拽了回来。"}}},
      {.id = "pure_heart_bell", .name = "清心铃", .rarity = "purple", .stats = {},
       .summary = "一只小巧的铜铃，铃舌是一截白玉，轻摇时声如清泉。",
       .effect_text = "心魔初次踏入危险区时铃响一次，将心魔压回危险区之下（约二十点）。",
       .limit_text = "只响一次，此后再不会替你镇魔。",
       .trigger_title = "铃音镇魔",
       .trigger_line = "清心铃无风自响，铃音如一泓清泉浇下，心魔退回了暗处。", .scenes = {}},
      {.id = "breakthrough_talisman", .name = "破境护符", .rarity = "orange", .stats = {},
       .summary = "一张朱砂绘就的古符，符纸泛黄，边角留着火燎过的痕迹。",
       .effect_text = "破境失败时护符燃尽，将判定改为成功，元婴冲击化神一关亦可护持；品质按当时的成功率评定。",
       .limit_text = "只护一关；不管化神时最后的渡劫判定，也不保证破境品质。",
       .trigger_title = "护符燃尽",
       .trigger_line = "护符在破境的刹那燃成灰烬，溃散的灵气竟被硬生生续上。", .scenes = {}},
      {.id = "meridian_silver_needle", .name = "补脉银针", .rarity = "purple", .stats = {},
       .summary = "九根细如牛毛的银针，针尾刻着看不清的小字。",
       .effect_text = "首次破境失败时，散失的修为少三成，姿态越稳保得越多（最稳之势可全数保住），且不留经脉损伤。",
       .limit_text = "只护修为与经脉；不改变成败，也不减免失败所付的寿元与心魔。",
       .trigger_title = "银针续脉",
       .trigger_line = "九根银针自行封住要穴，散逸的修为被牢牢锁回经脉之中。", .scenes = {}},
      {.id = "substitute_scarecrow", .name = "替劫草人", .rarity = "purple", .stats = {},
       .summary = "稻草扎成的小人，胸口贴着一张写了你生辰的黄纸。",
       .effect_text = "前两次斗法判定失败、且寿元与修为损失合计达到5点时，损失减半。",
       .limit_text = "不改变斗法胜负；破境、寿尽、心魔与飞升天劫都帮不上忙。",
       .trigger_title = "草人替劫",
       .trigger_line = "怀中草人忽地焦黑一片，你身上的伤势轻了一半。", .scenes = {}},
      {.id = "nameless_heart_sutra", .name = "无名心经", .rarity = "pink", .stats = {},
       .summary = "一卷无题无署的旧经，字迹时隐时现，像在等一个读得懂的人。",
       .effect_text = "开局时从四门红色及以上品阶的功法中习得一门，其中必有一门是万用的无名功法。",
       .limit_text = "只在开局传授一次；不助破境，也不会反复开启寻常传法。",
       .trigger_title = "真文现世",
       .trigger_line = "旧经上的字迹一个个亮起，一门功法自行流入你的识海。", .scenes = {}},
      {.id = "peachwood_sword", .name = "辟邪桃木剑", .rarity = "green",
       .stats = {{"combat_power", 5}, {"fortune", 2}},
       .summary = "老桃木削成的短剑，剑身刻着驱邪的符文，握在手里叫人心安。",
       .effect_text = "开局战力+5、机缘+2，无触发效果。",
       .limit_text = "不能救命，不能镇压心魔，不能抵挡破境反噬，只在斗法时添几分底气。",
       .trigger_title = "", .trigger_line = "", .scenes = {}},
      {.id = "fortune_longevity_gourd", .name = "福寿葫芦", .rarity = "green",
       .stats = {{"lifespan", 8}, {"fortune", 6}},
       .summary = "一只油亮的老葫芦，腰间系着褪色的红绳，摇起来沙沙作响。",
       .effect_text = "开局寿元+8、机缘+6，无触发效果。",
       .limit_text = "不能救命，不能镇压心魔，不能抵挡破境反噬，只为你多添些寿元与机缘。",
       .trigger_title = "", .trigger_line = "", .scenes = {}},
      {.id = "styx_life_talisman", .name = "冥河渡命符", .rarity = "purple", .stats = {},
       .summary = "墨色符纸上画着一条蜿蜒的河，触手冰凉，隐约有水声。",
       .effect_text = "寿元将尽时符纸燃起，续寿四十五年，仅此一次。",
       .limit_text = "对心魔、业力与飞升天劫皆无用处。",
       .trigger_title = "渡命一程",
       .trigger_line = "冥河渡命符燃起幽蓝的火，你听见河水声渐渐远去，又多走了一程。", .scenes = {}},
      {.id = "dragon_seeking_disc", .name = "寻龙盘", .rarity = "purple", .stats = {{"fortune", 15}},
       .summary = "一方古旧的罗盘，指针从不指南，只指向有缘之处。",
       .effect_text = "开局机缘+15，无触发效果。",
       .limit_text = "不能救命，不能镇压心魔，不能抵挡破境反噬，只为你多引几分机缘。",
       .trigger_title = "", .trigger_line = "", .scenes = {}},
      {.id = "qi_gathering_amber", .name = "凝气珀", .rarity = "green",
       .stats = {{"cultivation", 15}, {"fortune", 2}},
       .summary = "一块封着灵气的琥珀，对着日光能看见里面流转的雾气。",
       .effect_text = "开局修为+15、机缘+2，无触发效果。",
       .limit_text = "不能救命，不能镇压心魔，不能抵挡破境反噬，只在开局添些修为。",
       .trigger_title = "", .trigger_line = "", .scenes = {}},
      {.id = "supreme_boiled_egg", .name = "极品煮鸡蛋", .rarity = "purple", .stats = {},
       .summary = "一枚剥了壳仍温热的鸡蛋，据说是某位丹师炼废的筑基丹所化。",
       .effect_text = "练气冲击筑基时成功率+40%；筑基之前由你决定吃下（作用于下一次判定）或继续留着。",
       .limit_text = "不保证破境品质，也不减免失败代价；若一生未用，其轮回沙按未触发退还。",
       .trigger_title = "极品筑基丹",
       .trigger_line = "你剥开那枚鸡蛋一口吞下，一股暖流直冲丹田，筑基之门近在眼前。", .scenes = {}},
      {.id = "dao_invitation_card", .name = "问仙帖", .rarity = "purple", .stats = {},
       .summary = "一张烫金的请帖，落款处只有一枚看不懂的印记。",
       .effect_text = "开篇三句之后，第一件事必是仙缘，其中只有一个正确选项，选中即刻入道；"
                      "选错则再遇一次仙缘，每错一次耗去一年。",
       .limit_text = "对开局已入道的出身无效；持帖期间，寻常的仙缘事件链不会在这一世出现。",
       .trigger_title = "", .trigger_line = "", .scenes = {}},
      {.id = "pill_fire_ember", .name = "丹火余烬", .rarity = "orange", .stats = {},
       .summary = "一捧不灭的余烬，盛在铜匣里，隔着匣子也能觉出暖意。",
       .effect_text = "筑基冲击金丹时成功率+30%，持有期间每次判定都生效，永不耗尽。",
       .limit_text = "不保证成功与品质；与金丹的其他准备、丹药和助力叠加生效。",
       .trigger_title = "", .trigger_line = "", .scenes = {}},
  };
  return rows;
}

// Runs while the static table in DEFINITIONS is still being initialised, so it must not call
// DEFINITIONS or normalize_id: re-entering that initialisation is undefined behaviour.
Json build_row(const RelicRow& s) {
  Json row = Json::object();
  row["id"] = s.id;
  // "twin_fish_jade" becomes "prelude_relic_twin_fish_jade", while "none" gets a blank possession
  // id because it stands for no object.
  row["possession_id"] = s.id == "none" ? "" : "prelude_relic_" + s.id;
  row["icon_path"] = s.id == "none" ? "assets/ui/icons/relics/ui_relic_rootless_spirit_grass.png"
                                    : "assets/ui/icons/relics/ui_relic_" + s.id + ".png";
  row["name"] = s.name;
  row["rarity"] = s.rarity;
  row["summary"] = s.summary;
  row["effect_text"] = s.effect_text;
  row["limit_text"] = s.limit_text;
  // The gourd's row gives {"lifespan": 8, "fortune": 6}; a relic without stats gets no key at all.
  if (!s.stats.empty()) {
    Json stats = Json::object();
    for (const auto& [stat, value] : s.stats) stats[stat] = value;
    row["stat_modifiers"] = std::move(stats);
  }
  if (!s.trigger_title.empty()) {
    row["trigger_title"] = s.trigger_title;
    row["trigger_line"] = s.trigger_line;
  }
  if (!s.scenes.empty()) {
    Json scenes = Json::object();
    // Keyed by scene so that get_trigger_presentation can look one up directly; the jade ends up
    // with three keys, such as "natural_death".
    for (const auto& sc : s.scenes) scenes[sc.scene] = Json{{"title", sc.title}, {"line", sc.line}};
    row["trigger_scene_overrides"] = std::move(scenes);
  }
  return row;
}

// Shared entry point of the lookups. The normalised id is always a key of the table, so the
// reference points at a real row and not at a temporary; callers that hand data out copy from it.
const Json& possession_row_of(std::string_view possession_id) {
  return json::object_ref(PossessionDefinitions::DEFINITIONS(), PossessionDefinitions::normalize_id(possession_id));
}

}  // namespace

const Json& PossessionDefinitions::DEFINITIONS() {
  // The lambda fills a local object and the result is bound to a const static, so the build
  // happens once, even with several threads calling first, and nobody sees a half-filled table.
  static const Json table = [] {
    Json t = Json::object();
    for (const auto& row : relic_rows()) t[row.id] = build_row(row);
    return t;
  }();
  return table;
}

// Matches setup ids only: " peachwood_sword " gives "peachwood_sword", but
// "prelude_relic_peachwood_sword" gives "none".
std::string PossessionDefinitions::normalize_id(std::string_view possession_id) {
  std::string id = text::trim(possession_id);
  if (id.empty() || !json::has(DEFINITIONS(), id)) return NONE_ID;
  return id;
}

std::vector<std::string> PossessionDefinitions::get_setup_ids() {
  return std::vector<std::string>(SETUP_ORDER.begin(), SETUP_ORDER.end());
}

Json PossessionDefinitions::get_definition(std::string_view possession_id) { return possession_row_of(possession_id); }

// The fallback text equals the name in the "none" row, so both routes to "no relic" read the same.
std::string PossessionDefinitions::get_relic_name(std::string_view possession_id) {
  return json::get_string(possession_row_of(possession_id), "name", "无根灵草");
}

Json PossessionDefinitions::get_initial_stat_modifiers(std::string_view possession_id) {
  return json::get_object(possession_row_of(possession_id), "stat_modifiers");
}

// Also true for blank and unknown ids, since they normalise to "none"; it does not tell a
// deliberate empty choice from a bad id.
bool PossessionDefinitions::is_none(std::string_view possession_id) { return normalize_id(possession_id) == NONE_ID; }

// Tries the record's id as a setup id first, then as a possession id.
// "prelude_relic_styx_life_talisman" fails the first test, matches in the scan and gives
// "styx_life_talisman".
std::string PossessionDefinitions::resolve_setup_id_for_possession(const Json& possession) {
  std::string id = text::trim(json::get_string(possession, "id"));
  std::string normal = normalize_id(id);
  // A result of "none" is ambiguous here: it may be the real choice or an id that was not
  // recognised, so the scan still has to run.
  if (normal != NONE_ID) return normal;
  for (auto setup_id : SETUP_ORDER) {
    const Json& row = json::object_ref(DEFINITIONS(), setup_id);
    // Compares with the trimmed id, not the normalised one, which has already lost the prefixed
    // text. A blank id matches the "none" row at once, giving the same answer as falling through.
    if (json::get_string(row, "possession_id") == id) return std::string(setup_id);
  }
  return NONE_ID;
}

// Decided by the text, not by stats or trigger_title: the jade adds fortune yet is not passive,
// and the ember has no trigger title yet is not passive either. "none" does count as passive.
bool PossessionDefinitions::is_passive_relic(std::string_view possession_id) {
  return text::contains(json::get_string(possession_row_of(possession_id), "effect_text"), "无触发效果");
}

// Starts from the relic's default title and line, then lets the scene replace them. The jade with
// "natural_death" gives 寿尽夺回; with a scene it has no row for, it keeps 死里逃生.
Json PossessionDefinitions::get_trigger_presentation(std::string_view possession_id, std::string_view scene) {
  const Json& row = possession_row_of(possession_id);
  std::string title = json::get_string(row, "trigger_title");
  std::string line = json::get_string(row, "trigger_line");
  // Comes before the scene lookup, so a relic without a default title has no presentation in any
  // scene.
  if (title.empty()) return Json::object();
  if (scene != "default") {
    const Json& override_ = json::object_ref(json::object_ref(row, "trigger_scene_overrides"), scene);
    if (!override_.empty()) {
      // Each part is replaced on its own, with the default as fallback, so an override may carry
      // just a title or just a line.
      if (const Json* t = json::find(override_, "title")) title = json::to_string(*t, title);
      if (const Json* l = json::find(override_, "line")) line = json::to_string(*l, line);
    }
  }
  return Json{{"title", title}, {"line", line}};
}

}  // namespace xianlu
