/*
 * Chooses the legacy ending a life earned within its origin. origin_legacy_ending sends the
 * character to the selector of its origin, which goes through tag, combat and inner demon
 * conditions for the given scope; the first that holds names the ending type, so the order of the
 * branches is the ranking. worded_legacy then has the trigger catalogue build the record and adds
 * age and realm. An empty object means there is no legacy ending. Nothing is kept between calls
 * and the character is only read.
 */
#include "endings/ending_judge_legacy.h"

#include <vector>

#include "endings/ending_judge.h"
#include "endings/late_game_review.h"
#include "endings/late_game_trigger_endings.h"

namespace xianlu::EndingJudge {

namespace {

using Tags = std::vector<std::string_view>;

bool has_legacy_tag(const Json& c, const Tags& any) { return LateGameDefinitions::_has_any_tag(c, any); }

// A chosen type for which the catalogue returns no record gives an empty object; the selector does
// not go back to try a lower branch. Age is stored as a number, the realm as its display name.
Json worded_legacy(const Json& c, std::string_view type) {
  Json r = LateGameDefinitions::build_trigger_ending(c, type);
  if (!r.is_object() || json::get_string(r, "type").empty()) return Json::object();
  r["age"] = json::get_int(c, "age");
  r["realm"] = _realm_name(json::get_int(c, "realm"));
  return r;
}

std::int64_t legacy_inner_demon(const Json& c) {
  return json::get_int(json::object_ref(c, "stats"), "inner_demon");
}

}  // namespace

// Scopes other than mortal, foundation and late leave the type empty and so give no ending.
// Cutting worldly ties outranks the rest: a mortal with both 斩断尘缘 and 收徒 gets
// hanmen_late_dao_return.
Json _hanmen_legacy_ending(const Json& c, std::string_view scope) {
  const bool lamp = has_legacy_tag(c, {"残诀夜读", "崖边吐纳", "初通周天"});
  const std::int64_t combat = _combat_total(c);
  // Combat at the threshold is enough for a life with neither lettered nor martial tags. 识文断字
  // alone blocks the hero, while 识文断字 with 拳脚根底 does not.
  const bool hero = combat >= LEGACY_COMBAT_HERO &&
                    (has_legacy_tag(c, {MARTIAL_ROAD_TAGS.begin(), MARTIAL_ROAD_TAGS.end()}) ||
                     !has_legacy_tag(c, {LETTERED_ROAD_TAGS.begin(), LETTERED_ROAD_TAGS.end()}));
  std::string_view type;
  if (scope == "mortal") {
    if (has_legacy_tag(c, {"斩断尘缘"})) type = "hanmen_late_dao_return";
    else if (has_legacy_tag(c, {"名利缠身"})) type = "hanmen_fame_bound";
    else if (has_legacy_tag(c, {"薪火相传", "收徒", "残灯传薪", "武馆之主"})) type = "hanmen_martial_master";
    else if (hero) type = "hanmen_jianghu_hero";
    else if (has_legacy_tag(c, {"旧债已清"})) type = "hanmen_family_ancestor";
    else if (has_legacy_tag(c, {"心如寒灰"})) type = "hanmen_failed_last_breath";
    else if (lamp && has_legacy_tag(c, {"泥中拔步"})) type = "hanmen_mortal_legacy";
    else if (lamp) type = "hanmen_lamp_faded";
  } else if (scope == "foundation") {
    // Passing on the art now founds a school, where the same tags made a mortal a martial master.
    // Combat and 武馆之主 count for nothing at this scope, but do again in the late one.
    if (has_legacy_tag(c, {"斩断尘缘"})) type = "hanmen_late_dao_return";
    else if (has_legacy_tag(c, {"薪火相传", "收徒"})) type = "hanmen_school_founder";
    else if (has_legacy_tag(c, {"残灯传薪"})) type = "hanmen_martial_master";
  } else if (scope == "late") {
    if (has_legacy_tag(c, {"斩断尘缘"})) type = "hanmen_late_dao_return";
    else if (has_legacy_tag(c, {"薪火相传", "收徒"})) type = "hanmen_school_founder";
    else if (has_legacy_tag(c, {"残灯传薪", "武馆之主"})) type = "hanmen_martial_master";
    else if (hero) type = "hanmen_jianghu_hero";
  }
  return type.empty() ? Json::object() : worded_legacy(c, type);
}

Json _rural_legacy_ending(const Json& c, std::string_view scope) {
  // The branches below hardly look at the scope, so unsupported ones such as golden_core must be
  // turned away here.
  if (scope != "mortal" && scope != "foundation" && scope != "late") return Json::object();
  Tags hermit = {"山灵旧契", "灵脉守护"};
  // A mortal with 故土灵脉 alone gets nothing from it; from foundation on the same tag makes a
  // rural_mountain_hermit. The two good deeds further down count only together with 乡土牵挂.
  if (scope != "mortal") hermit.push_back("故土灵脉");
  const bool ties = has_legacy_tag(c, {"乡土牵挂"});
  std::string_view type;
  if (has_legacy_tag(c, hermit)) type = "rural_mountain_hermit";
  else if (has_legacy_tag(c, {"斩断乡土"})) type = "rural_hermit_wanderer";
  else if (has_legacy_tag(c, {"护乡善因"}) && ties) type = "rural_vein_guardian";
  else if (has_legacy_tag(c, {"护村善因"}) && ties) type = "rural_village_elder";
  return type.empty() ? Json::object() : worded_legacy(c, type);
}

Json _medicine_legacy_ending(const Json& c, std::string_view scope) {
  // The tag stands for the first rescue and the counter for its repeats, so the tag with a counter
  // of 1 makes 2, enough for the apothecary if 药香 is held. Without the tag the counter is not read
  // and saves stays 0.
  std::int64_t saves = 0;
  if (has_legacy_tag(c, {"救人一命"}))
    saves = 1 + json::get_int(json::object_ref(c, "dao_counters"), "tag.repeat:救人一命");
  const std::int64_t demon = legacy_inner_demon(c);
  std::string_view type;
  // Cure tags are tested before poison, so a mortal with 药毒尽清 keeps the better ending even with an
  // inner demon at the threshold. The demon value matters only in this scope.
  if (scope == "mortal") {
    if (has_legacy_tag(c, {"悬壶留名", "城疫三夜"})) type = "medicine_child_healer_legacy";
    else if (has_legacy_tag(c, {"药毒尽清", "化毒高手"})) type = "medicine_child_life_for_all";
    else if (has_legacy_tag(c, {"以人为药"}) || demon >= LEGACY_INNER_DEMON) type = "medicine_child_poison_backlash";
    else if (saves >= 2 && has_legacy_tag(c, {"药香"})) type = "medicine_child_apothecary";
  } else if (scope == "foundation") {
    if (has_legacy_tag(c, {"悬壶留名"})) type = "medicine_child_healer_legacy";
    else if (has_legacy_tag(c, {"雷前清方", "以人为药"})) type = "medicine_child_poison_backlash";
  } else if (scope == "late") {
    if (has_legacy_tag(c, {"悬壶留名", "城疫三夜"})) type = "medicine_child_healer_legacy";
    else if (has_legacy_tag(c, {"药毒尽清", "化毒高手"})) type = "medicine_child_life_for_all";
    else if (has_legacy_tag(c, {"雷前清方", "以人为药"})) type = "medicine_child_poison_backlash";
  }
  return type.empty() ? Json::object() : worded_legacy(c, type);
}

Json _daoist_legacy_ending(const Json& c, std::string_view scope) {
  // Tags are tested one at a time because their number matters: 旧经异文 with 异文入符 makes 2 and reaches
  // daoist_wandering_talisman, unless an incense tag comes first.
  int scriptures = 0;
  for (std::string_view t : {"旧经异文", "旧符纸痕", "异文入符", "旧经照夜"})
    if (has_legacy_tag(c, {t})) ++scriptures;
  std::string_view type;
  if (scope == "mortal" || scope == "late") {
    if (has_legacy_tag(c, {"香火传灯", "香火护民"})) type = "daoist_incense_legacy";
    else if (scriptures >= 2) type = "daoist_wandering_talisman";
    else if (has_legacy_tag(c, {"道观", "清修", "清修入道"})) type = "daoist_temple_keeper";
    else if (has_legacy_tag(c, {"清名成执"})) type = "daoist_empty_name";
  } else if (scope == "foundation") {
    if (has_legacy_tag(c, {"香火传灯", "香火护民"})) type = "daoist_incense_legacy";
    else if (has_legacy_tag(c, {"清名成执"})) type = "daoist_empty_name";
  }
  if (type.empty()) return Json::object();
  // The record may be empty here. Without that check, writing the debt sentence would turn an
  // empty answer into a record holding nothing but text.
  Json r = worded_legacy(c, type);
  if (!r.empty() && has_legacy_tag(c, {"未度之魂", "妖物记恨", "邪祟缠身"}))
    r["text"] = json::get_string(r, "text") + "\n" + DAOIST_DEBT_SENTENCE;
  return r;
}

Json _clan_legacy_ending(const Json& c, std::string_view scope) {
  std::string_view type;
  if (scope == "mortal") {
    if (has_legacy_tag(c, {"族中扬名"})) type = "clan_branch_clan_fame";
    else if (has_legacy_tag(c, {"族谱留名", "旁支同盟"})) type = "clan_branch_genealogy_fame";
  } else if (scope == "foundation") {
    // A severed line outranks a flourishing one, so 族祚已斩 is tested first. The clan_line chain
    // counts the same as 仙族鼎盛.
    if (has_legacy_tag(c, {"族祚已斩"})) type = "clan_branch_line_carrier";
    else if (has_legacy_tag(c, {"仙族鼎盛"}) || LateGameDefinitions::_has_any_chain(c, {"clan_line"}))
      type = "clan_branch_restorer";
    else if (has_legacy_tag(c, {"斩断家因"})) type = "clan_branch_oath_severed";
    else if (has_legacy_tag(c, {"偿还家因"})) type = "clan_branch_debt_repaid";
  } else if (scope == "golden_core") {
    if (has_legacy_tag(c, {"斩断家因"})) type = "clan_branch_oath_severed";
    else if (has_legacy_tag(c, {"偿还家因"})) type = "clan_branch_debt_repaid";
  }
  return type.empty() ? Json::object() : worded_legacy(c, type);
}

Json _exile_legacy_ending(const Json& c, std::string_view scope) {
  // The demon road closes just the hero branch; settlement, vow and blood debt remain open to such
  // a life. Blood debt is a mortal ending, and 荒边新规 counts from foundation on.
  const std::int64_t combat = _combat_total(c);
  // Fists alone make no knight of one who walks the demon road.
  const bool demon_lord = has_legacy_tag(c, {"魔道中人"});
  std::string_view type;
  if (scope == "mortal") {
    if (has_legacy_tag(c, {"荒边立寨"})) type = "exile_people_free_settlement";
    else if (has_legacy_tag(c, {"沙路界碑"})) type = "exile_people_sand_vow";
    else if (has_legacy_tag(c, {"血债成规"}) || legacy_inner_demon(c) >= LEGACY_INNER_DEMON)
      type = "exile_people_blood_debt";
    else if (combat >= LEGACY_COMBAT_HERO && !demon_lord) type = "exile_people_wasteland_hero";
  } else if (scope == "foundation" || scope == "late") {
    if (has_legacy_tag(c, {"荒边立寨", "荒边新规"})) type = "exile_people_free_settlement";
    else if (has_legacy_tag(c, {"沙路界碑"})) type = "exile_people_sand_vow";
    else if (combat >= LEGACY_COMBAT_HERO && !demon_lord) type = "exile_people_wasteland_hero";
  }
  return type.empty() ? Json::object() : worded_legacy(c, type);
}

Json _royal_legacy_ending(const Json& c, std::string_view scope) {
  if (scope != "mortal" && scope != "foundation" && scope != "late") return Json::object();
  std::string_view type;
  if (has_legacy_tag(c, {"重登九五"})) {
    type = "royal_orphan_restored";
  } else if (has_legacy_tag(c, {"斩旧国因", "旧印归尘"})) {
    type = "royal_orphan_released";
  } else if (has_legacy_tag(c, {"王血觉醒", "残印在身"}) && !has_legacy_tag(c, {"复国诱惑", "以国运铸道"})) {
    // A hidden heir ends hidden only as a mortal; later the blood decides nothing.
    if (scope != "mortal") return Json::object();
    // Reached by a mortal of awakened blood or with the broken seal who holds neither 复国诱惑 nor
    // 以国运铸道; either of those sends the chain on to the branches below.
    type = "royal_orphan_hidden_life";
    // The seal was given up on the way: the hidden name is told without it.
    if (has_legacy_tag(c, {"王印离身"})) {
      Json r = worded_legacy(c, type);
      // Position and length are both in bytes, so exactly the clause is exchanged. If the wording
      // does not contain it, the record is returned unchanged.
      std::string text = json::get_string(r, "text");
      if (const auto at = text.find(ROYAL_HIDDEN_SEAL_CLAUSE); at != std::string::npos)
        r["text"] = text.replace(at, std::string_view(ROYAL_HIDDEN_SEAL_CLAUSE).size(), ROYAL_HIDDEN_SEALLESS_CLAUSE);
      return r;
    }
  } else if (has_legacy_tag(c, {"护旧民不复国"})) {
    type = "royal_orphan_people_debt";
  } else if (has_legacy_tag(c, {"复国诱惑", "复国征程"})) {
    // A life with 残印在身 and 复国诱惑 ends here, because the temptation closed the hidden branch, unless
    // 护旧民不复国 was found first.
    type = "royal_orphan_unfulfilled";
  }
  return type.empty() ? Json::object() : worded_legacy(c, type);
}

// The scope is ignored; origin_legacy_ending calls this for foundation alone.
Json _sect_heaven_legacy_ending(const Json& c, std::string_view) {
  std::string_view type;
  if (has_legacy_tag(c, {"山门支柱", "执掌一脉"})) type = "sect_heaven_lineage";
  else if (has_legacy_tag(c, {"同辈共席"})) type = "sect_heaven_peer_legend";
  else if (has_legacy_tag(c, {"盛名成劫"})) type = "sect_heaven_name_backlash";
  return type.empty() ? Json::object() : worded_legacy(c, type);
}

// Golden core is settled before the origins, since clan_branch is the one origin with endings
// there. In return clan_branch has none in the late scope. An origin that is not listed gives an
// empty object.
Json origin_legacy_ending(const Json& c, std::string_view scope) {
  const std::string origin = json::get_string(c, "origin_id");
  const bool late = scope == "late";
  if (scope == "golden_core") return origin == "clan_branch" ? _clan_legacy_ending(c, scope) : Json::object();
  if (origin == "hanmen") return _hanmen_legacy_ending(c, scope);
  if (origin == "exile_people") return _exile_legacy_ending(c, scope);
  if (origin == "rural") return _rural_legacy_ending(c, scope);
  if (origin == "medicine_child") return _medicine_legacy_ending(c, scope);
  if (origin == "daoist_disciple") return _daoist_legacy_ending(c, scope);
  if (origin == "royal_orphan") return _royal_legacy_ending(c, scope);
  if (origin == "clan_branch") return late ? Json::object() : _clan_legacy_ending(c, scope);
  if (origin == "sect_heaven_chosen")
    return scope == "foundation" ? _sect_heaven_legacy_ending(c, scope) : Json::object();
  return Json::object();
}

}  // namespace xianlu::EndingJudge
