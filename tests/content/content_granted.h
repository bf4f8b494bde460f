#pragma once
// What the shipped content and the code can give a character: every tag some
// effect or rule grants, and every ending type some effect forces. The tag,
// story-arc and reachability checks all read these.

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "content/content_check.h"
#include "data/linggen_reveal_defs.h"
#include "state/game_state.h"
#include "character/character_generator.h"
#include "numeric/numeric_model_assists.h"
#include "numeric/numeric_model_quality.h"

namespace xianlu::content_check {

// Every effect record of a JSON tree, wherever a file keeps its lists.
template <typename Fn>
void each_effect_record(const Json& node, const Fn& fn) {
  if (node.is_object()) {
    if (node.contains("type") && node["type"].is_string()) fn(node);
    for (const auto& [key, value] : node.items()) each_effect_record(value, fn);
  } else if (node.is_array()) {
    for (const Json& v : node) each_effect_record(v, fn);
  }
}

// The content files that are neither event files nor theme trees (divine
// abilities, Dao rules, the road's catalogues, ripples...), by name.
inline std::vector<std::pair<std::string, Json>> other_content_files() {
  std::vector<std::pair<std::string, Json>> out;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(EVENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if (!text::ends_with(name, ".json") || text::starts_with(name, "events_") || text::starts_with(name, "theme_tree_"))
      continue;
    out.emplace_back(name, ContentDir::read_json(std::string(EVENT_DIR) + "/" + name).value);
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

inline void collect_other_file_granted_tags(std::map<std::string, std::string>& granted) {
  for (const auto& [name, root] : other_content_files())
    each_effect_record(root, [&, &name = name](const Json& e) {
      if (json::get_string(e, "type") != "tag_add") return;
      std::vector<std::string> tags = json::string_list(json::array_ref(e, "ladder"));
      tags.push_back(json::get_string(e, "tag"));
      for (std::string& t : tags)
        if (!text::trim(t).empty()) granted.emplace(text::trim(t), name);
    });
}

// Tags the code sets on the character by name, with the code that sets them:
// no content effect names them.
struct EngineTag {
  std::string_view tag;
  std::string_view code;
};
inline constexpr std::array<EngineTag, 18> ENGINE_GRANTED_TAGS = {{
    {"九玄护身", "GameState start of a xuan-root life (game_state_start.cpp)"},
    {"玄机充盈", "GameState xuan-root charges (game_state_start.cpp, origin_ledgers.cpp)"},
    {"以毒证道", "GameState poison Dao (game_state_stats.cpp)"},
    {"仙缘入道", "GameState entering the Dao (game_state_dao.cpp)"},
    {"散修", "refusing every sect (sect_settlement.cpp)"},
    {"内门留名", "the sect settlement (sect_settlement.cpp)"},
    {"再游初见", "the void root's stay-or-return answer (event_settlement_breakthrough.cpp)"},
    {"观道有得", "the void root's lines (root_lines.cpp)"},
    {"真传弟子", "a disciple taken straight into a sect (sect_settlement.cpp)"},
    {"同乡来客", "the fellow's meeting (event_settlement_intercept.cpp)"},
    {"同乡半句", "the fellow's talks (fellow_finale.cpp)"},
    {"同乡过客", "the fellow's quiet exit (fellow_finale.cpp)"},
    {"剑仙", "the sword cultivator's Dao title (dao_titles.cpp)"},
    {"燃寿破境", "a breakthrough won by burning lifespan (game_state_breakthrough.cpp)"},
    {"活成恶鬼", "the exile's last stands (game_state_end.cpp)"},
    {"锋芒渐隐", "the heaven-chosen's expectation ledger (origin_ledgers_ties.cpp)"},
    {"香火失信", "the incense ledger's neglect (origin_ledgers_goods.cpp)"},
    {"魔印号令", "the royal seal's demon hook (event_settlement_origin_hooks.cpp)"},
}};

// Tag -> where it is granted, by the code and by the content files that are
// no cards (catalogues, abilities, assists, quality tiers): what a life may
// hold whatever its realm.
inline std::map<std::string, std::string> granted_beside_cards() {
  std::map<std::string, std::string> granted;
  collect_other_file_granted_tags(granted);
  auto add = [&](std::string_view tag, const std::string& source) {
    std::string t = text::trim(tag);
    if (!t.empty()) granted.emplace(t, source);
  };
  for (const std::string& t : CharacterGenerator::get_known_identity_tags()) add(t, "origin and talent identity tags");
  for (std::string_view kind : {"single", "mutant", "dual"})
    for (const std::string& t : TalentDefinitions::ROOT_ELEMENT_TAGS(kind)) add(t, "spirit-root tags");
  for (const auto& combo : TalentDefinitions::DUAL_COMBOS) add(combo.base_tag, "dual-root base tags");
  for (const auto& [tag, key] : LinggenRevealDefs::APEX_TAG_TO_KEY) add(tag, "root apex tags");
  const std::pair<const char*, Json> catalogues[] = {
      {NumericModel::FOUNDATION_ASSISTS_PATH, NumericModel::get_assist_categories()},
      {NumericModel::GOLDEN_CORE_ASSISTS_PATH, NumericModel::get_core_assist_categories()},
      {NumericModel::NASCENT_SOUL_ASSISTS_PATH, NumericModel::get_nascent_assist_categories()},
      {NumericModel::SPIRIT_ASSISTS_PATH, NumericModel::get_spirit_assist_categories()}};
  for (const auto& [path, categories] : catalogues) {
    for (const Json& category : categories) {
      add(json::get_string(category, "tag"), std::string(path) + " category " + json::get_string(category, "id"));
      // A won assist is given to the character as a tag of its name.
      for (const Json& variant : json::array_ref(category, "variants"))
        add(json::get_string(variant, "name"), std::string(path) + " variant " + json::get_string(variant, "id"));
    }
  }
  // A successful breakthrough grants its quality tier's tag.
  for (std::string_view target : {"foundation", "golden_core", "nascent_soul", "spirit_transformation"})
    for (const Json& tier : NumericModel::get_quality_tiers_for(target))
      add(json::get_string(tier, "tag"), "quality tier " + json::get_string(tier, "id") + " of " + std::string(target));
  for (std::string_view t : GameState::REPEAT_STACK_TAGS) add(t, "GameState::REPEAT_STACK_TAGS");
  for (std::string_view t : {GameState::DEMON_PATH_TAG, GameState::DEMONIC_SECT_TAG, GameState::SWORD_SECT_TAG,
                             GameState::HARD_LIMIT_DEFYING_TAG})
    add(t, "GameState tag constants");
  for (const std::string& t : SECT_MEMBER_GATE_TAGS) add(t, "sect-member tags");
  for (const EngineTag& t : ENGINE_GRANTED_TAGS) add(t.tag, std::string(t.code));
  // A divine ability or Dao rule taken is held as its tag; the fellow's verdict and the demon's ask of heaven too.
  for (const auto& [path, lists] : {std::pair<const char*, std::vector<const char*>>{"assets/data/v19/shentong.json", {"shentong", "demon_shentong"}},
                                    {"assets/data/v19/daoze.json", {"daoze"}}}) {
    const Json root = ContentDir::read_json(path).value;
    for (const char* list : lists)
      for (const Json& row : json::array_ref(root, list)) add(json::get_string(row, "tag"), path);
  }
  for (const auto& [verdict, tag] : EventScheduler::FELLOW_END_TAGS_V2) add(tag, "the fellow's verdict");
  add(EventScheduler::DEMON_ASK_HEAVEN_TAG, "the demon path's final card");
  return granted;
}

// Tag -> where it is granted (the first source found).
inline std::map<std::string, std::string> granted_tags() {
  std::map<std::string, std::string> granted;
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH)) {
    const Json& events = events_of(f);
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].is_object()) collect_granted_tags(events[i], f.name + " " + label_of(events[i], i), granted);
  }
  collect_theme_tree_granted_tags(granted);
  for (auto& [tag, source] : granted_beside_cards()) granted.emplace(tag, std::move(source));
  return granted;
}

// Ending type -> where a forced-ending effect names it: every content file,
// and the cards the code builds itself.
inline std::map<std::string, std::string> forced_ending_types() {
  std::map<std::string, std::string> forced;
  auto from = [&](const Json& root, const std::string& name) {
    each_effect_record(root, [&](const Json& e) {
      if (json::get_string(e, "type") == "forced_ending") forced.emplace(json::get_string(e, "ending", "heng_death"), name);
    });
  };
  for (const EventFile& f : load_event_files(EventPool::realm_files(), EventPool::TALENT_EVENTS_PATH)) from(f.root, f.name);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(EVENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if (text::starts_with(name, "theme_tree_") && text::ends_with(name, ".json"))
      from(ContentDir::read_json(std::string(EVENT_DIR) + "/" + name).value, name);
  }
  for (const auto& [name, root] : other_content_files()) from(root, name);
  return forced;
}

}  // namespace xianlu::content_check
