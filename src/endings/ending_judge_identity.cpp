/*
 * Gives a death an ending that fits who the character was, or leaves the ending and adds a closing
 * sentence. identity_ending_for gathers the registry entries that fit the life, picks one by
 * weight, rolls its rate and fills in a text; null tells the caller to keep the ending it has.
 * Rolls are stable hashes of the life, so the same record gives the same result again. Replacement
 * belongs before the epilogue: it writes its text anew, which would drop a sentence added earlier,
 * and the registry's types take no epilogue.
 */
#include "endings/ending_judge_identity.h"

#include <algorithm>

#include "core/hash.h"
#include "core/lookup.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/talent_definitions.h"

namespace xianlu {

namespace LateGameDefinitions {

namespace {
// Shared by the entries for a death of exhausted lifespan. A death type named in an entry has
// effect in identity_ending_for only if IDENTITY_RECEPTACLE_TYPES holds it too, because other
// types, mortal_old_age among them, are turned away before the registry is read.
const Json kIdentityLifespanTypes = Json::array({"qi_lifespan_end", "foundation_lifespan_end", "golden_core_lifespan_end",
                                                 "nascent_lifespan_end", "spirit_lifespan_end"});
// These tags and the talents below are shared by the two destined_fate entries, so the fall and
// the passing ask the same of a life.
const Json kIdentityDestinyTags =
    Json::array({"山门支柱", "重登九五", "荒边新规", "族谱留名", "香火护民", "城疫三夜", "残诀夜读"});
const Json kIdentityEpicTalents = Json::array({"tianlinggen", "jianlinggen", "xulinggen", "xuanlinggen", "yilinggen"});
}  // namespace

const Json& IDENTITY_ENDING_REGISTRY() {
  // Built on the first call and constant afterwards. Candidate lists hold pointers into this
  // array, so it must stay in place and unmodified for as long as the program runs.
  static const Json registry = [] {
    const Json bt = Json::array({"breakthrough_death"});
    // An entry may leave keys out: weight then counts as 10, rate_pct as 100, and a missing realm
    // bound sets no bound. The weighted pick walks the pool in this order, so moving an entry
    // changes which ending a given life receives.
    Json r = Json::array();
    r.push_back({{"type", "heaven_envied_fall"}, {"title", "天妒其才"}, {"death_types", bt},
                 {"talents_any", Json::array({"tianlinggen"})},
                 {"text", "{name}身负天灵根，一身才情连天都妒。{age}岁那年破境，雷火把这一生烧得干干净净。"}});
    r.push_back({{"type", "fangu_defiant_burnout"}, {"title", "逆命燃尽"}, {"death_types", bt},
                 {"tags_any", Json::array({"凡骨生光"})}, {"talents_any", Json::array({"zhuolinggen"})},
                 {"rate_pct", 30},
                 {"text", "浊灵根，凡骨头。{name}问了一辈子的命，{age}岁倒在关口时，还在问。"}});
    r.push_back({{"type", "fangu_defiant_burnout"}, {"title", "逆命燃尽"}, {"death_types", bt},
                 {"tags_any", Json::array({"凡骨生光"})}, {"talents_any", Json::array({"zalinggen"})},
                 {"rate_pct", 30},
                 {"text", "杂灵根修得慢，修得杂，{name}却从没停下追问。{age}岁这一关，终究没有迈过去。"}});
    r.push_back({{"type", "fangu_defiant_burnout"}, {"title", "逆命燃尽"}, {"death_types", kIdentityLifespanTypes},
                 {"tags_any", Json::array({"凡骨生光"})}, {"rate_pct", 30},
                 {"text", "凡骨逆不过命，{name}便把自己烧成一盏灯，{age}岁灯尽，照过的路还亮着。"}});
    r.push_back({{"type", "sword_soul_fall"}, {"title", "剑折人殁"}, {"death_types", bt},
                 {"tags_any", Json::array({"叩问剑心", "剑心初悟", "剑冢悟意", "剑修护道", "剑压当世"})},
                 {"text", "{name}破境失败的那一刻，佩剑长鸣三声，自断其鞘。那年{age}岁。"}});
    // Where texts is present, one of its lines is drawn by hash and text is not used; text repeats
    // the first variant and serves when texts is empty.
    r.push_back({{"type", "daoti_void_passing"}, {"title", "道体归虚"}, {"death_types", kIdentityLifespanTypes},
                 {"talents_any", Json::array({"xulinggen", "xuanlinggen"})},
                 {"text", "{name}生来道体，{age}岁时把借来的一切还给了天地。"},
                 {"texts", Json::array({"{name}生来道体，{age}岁时把借来的一切还给了天地。",
                                        "{age}岁这年，{name}的身形一寸寸化入清风，天地收回了当年借出的道体。",
                                        "道体本是天地所借，{name}在{age}岁那天如数奉还，洞府里只余一缕灵光。"})}});
    r.push_back({{"type", "qiling_mourn_fall"}, {"title", "器灵殉主"}, {"death_types", bt},
                 {"tags_any", Json::array({"血祭古宝"})},
                 {"text", "{name}{age}岁破境身陨，那件以血饲养的古宝同时崩碎，器灵随主而去。"}});
    r.push_back({{"type", "blood_artifact_backlash"}, {"title", "血祭反噬"}, {"death_types", Json::array({"demon_death"})},
                 {"tags_any", Json::array({"血祭古宝"})},
                 {"text", "血饲的器灵终于来讨债了。{age}岁那夜，{name}的魂魄被收进了古宝里。"},
                 {"texts", Json::array({"血饲的器灵终于来讨债了。{age}岁那夜，{name}的魂魄被收进了古宝里。",
                                        "{name}喂了它一辈子的血，{age}岁时它要走了最后一样东西——魂。",
                                        "古宝里多了一道人影。{name}{age}岁入魔那天，器灵把主人收成了新的器灵。",
                                        "心魔翻涌时，古宝先醒了。{name}{age}岁的神魂，被一口吞进宝光深处。",
                                        "那件古宝从此不再需要血了，因为{name}已在{age}岁那年整个住了进去。"})}});
    // The death types reach up to the spirit realm, so the ceiling does the narrowing: realm 0 or
    // 1 passes and realm 2 does not.
    r.push_back({{"type", "hanmen_lamplight_out"}, {"title", "寒门灯尽"}, {"death_types", kIdentityLifespanTypes},
                 {"tags_any", Json::array({"残诀夜读", "崖边吐纳", "初通周天"})}, {"max_realm_index", 1},
                 {"text", "寒门那盏灯，是在读书的人走后才灭的。{name}，{age}岁。"}});
    r.push_back({{"type", "royal_bloodline_ends"}, {"title", "王族断脉"}, {"death_types", bt},
                 {"tags_any", Json::array({"残印在身", "王血觉醒"})},
                 {"text", "亡国最后一缕王血，断在了求仙的路上。{name}殁时{age}岁。"}});
    r.push_back({{"type", "medicine_furnace_cold"}, {"title", "药庐炉冷"}, {"death_types", kIdentityLifespanTypes},
                 {"tags_any", Json::array({"城疫三夜", "化毒高手", "药毒尽清"})},
                 {"text", "最后一炉药凉下来时，{name}也靠着炉边睡去了，享年{age}岁。"}});
    // With all_of the life needs a listed tag, a listed talent and a purple or rarer possession
    // together, at realm 3 or above. Example: 山门支柱 with tianlinggen and such a treasure also fits
    // heaven_envied_fall, so the weights are 10 and 15; rolls 0 to 9 give that one, 10 to 24 this
    // one, which must then pass its rate of 50.
    r.push_back({{"type", "destined_fate_fall"}, {"title", "宿命收束"}, {"death_types", bt},
                 {"tags_any", kIdentityDestinyTags}, {"talents_any", kIdentityEpicTalents},
                 {"min_possession_rarity", "purple"}, {"all_of", true}, {"min_realm_index", 3}, {"weight", 15},
                 {"rate_pct", 50},
                 {"text", "出身、天资、至宝，在{name}{age}岁这一跌里同时收了尾，像是早就约好的。"}});
    r.push_back({{"type", "destined_fate_passing"}, {"title", "宿命收束"}, {"death_types", kIdentityLifespanTypes},
                 {"tags_any", kIdentityDestinyTags}, {"talents_any", kIdentityEpicTalents},
                 {"min_possession_rarity", "purple"}, {"all_of", true}, {"min_realm_index", 3}, {"weight", 15},
                 {"rate_pct", 50},
                 {"text", "{name}{age}岁含笑而逝，出身、天资与至宝一并合拢，这一生的命数恰好走完。"}});
    // The wording says the life did not reach 元婴, so the ceiling keeps it from realms above index
    // 3. The lifespan entry below makes no such statement and has no ceiling.
    r.push_back({{"type", "royal_dream_ashes"}, {"title", "旧梦成灰"}, {"death_types", bt},
                 {"tags_any", Json::array({"王道余烬", "旧梦未灭", "护旧民不复国"})}, {"max_realm_index", 3},
                 {"rate_pct", 60},
                 {"text", "护了一辈子旧民的{name}，没能等到元婴，{age}岁死在关前，故国的梦也成了灰。"}});
    r.push_back({{"type", "royal_dream_ashes"}, {"title", "旧梦成灰"}, {"death_types", kIdentityLifespanTypes},
                 {"tags_any", Json::array({"王道余烬", "旧梦未灭", "护旧民不复国"})}, {"rate_pct", 60},
                 {"text", "{name}守着旧民，熬到{age}岁，岁月把最后一点故国的梦也磨成了灰。"}});
    return r;
  }();
  return registry;
}

}  // namespace LateGameDefinitions

namespace EndingJudge {

namespace {

// talent_id takes precedence, and talent_tag is read only when the record has no talent_id. Both
// go through the same lookup, so the rest of the code compares plain talent ids.
std::string identity_talent_of(const Json& c) {
  const Json* id = json::find(c, "talent_id");
  const std::string ref = id ? json::loose_text(*id) : json::get_string(c, "talent_tag");
  return TalentDefinitions::get_talent_id(ref);
}

// Whether a list holds the text `t`: only a text element equals a text, so
// each is compared in place, with no value built to compare against.
bool holds_text(const Json& list, std::string_view t) {
  return std::any_of(list.begin(), list.end(),
                     [t](const Json& e) { return e.is_string() && e.get_ref<const std::string&>() == t; });
}

// True when the life and the wanted list share at least one tag. A missing or malformed tag list
// counts as holding none, and elements that are not text are skipped.
bool identity_holds_tag(const Json& c, const Json& wanted) {
  const Json* tags = json::find(c, "tags");
  if (!tags || !tags->is_array()) return false;
  for (const Json& t : *tags)
    if (t.is_string() && holds_text(wanted, t.get_ref<const std::string&>())) return true;
  return false;
}

// Gate for both replacement and epilogue. The registry's own types are not in this list, so an
// ending already replaced is neither replaced again nor given an epilogue.
bool is_receptacle(std::string_view type) { return listed(IDENTITY_RECEPTACLE_TYPES, type); }

// The floor of 1 keeps an entry with a zero or negative weight in the draw, and keeps the running
// sum in the pick rising at each step.
std::int64_t identity_weight(const Json& e) { return std::max<std::int64_t>(1, json::get_int(e, "weight", 10)); }

// Replaces every placeholder in one pass, so a name holding "{age}" stays as typed.
std::string fill_identity_text(const std::string& tmpl, const std::string& name, const std::string& age) {
  std::string out;
  // Advances by bytes, which is sound for UTF-8 because a brace byte does not occur inside a
  // multi-byte character. Near the end compare sees a shorter piece, which cannot equal the
  // placeholder, so a cut-off "{na" is copied as it stands.
  for (std::size_t i = 0; i < tmpl.size();) {
    if (tmpl.compare(i, 6, "{name}") == 0) {
      out += name;
      i += 6;
    } else if (tmpl.compare(i, 5, "{age}") == 0) {
      out += age;
      i += 5;
    } else {
      out += tmpl[i++];
    }
  }
  return out;
}

}  // namespace

// The ids must match IDENTITY_EPIC_TALENT_IDS: _identity_epilogue_sentence tests that list first
// and then looks up the sentence here.
const std::array<std::pair<std::string_view, std::string_view>, 5>& IDENTITY_TALENT_EPILOGUES() {
  static const std::array<std::pair<std::string_view, std::string_view>, 5> table = {{
      {"tianlinggen", "来引路的仙鹤在天上等了三日，才肯离去。"},
      {"jianlinggen", "那一夜，近处的铁器都低低鸣了一声，像在替谁送行。"},
      {"xulinggen", "天地忽暗忽明，道所寻的人已去，道还留在原处。"},
      {"xuanlinggen", "群山里的灵兽，都朝洞府的方向转过了头。"},
      {"yilinggen", "体内翻涌了一生的异气，终于都安静了。"},
  }};
  return table;
}

// The line is chosen by hash modulo the size of this table, so adding or removing one changes the
// line that existing characters get.
const std::array<std::string_view, 5>& IDENTITY_POSSESSION_EPILOGUES() {
  static const std::array<std::string_view, 5> lines = {
      "随身的{item}光华渐暗，像是也累了。",
      "随身的{item}守在你最后待过的地方，怎么也不肯被收走。",
      "随身的{item}从案上跌落，裂开了一道细纹。",
      "随身的{item}自己敛尽了光，再没亮过。",
      "随身的{item}一直是温的，却在一夜之间旧了许多。",
  };
  return lines;
}

namespace {

// The first possession at the rarity or above, or null.
const Json* possession_at_rarity(const Json& c, std::string_view rarity) {
  // Compares ranks, so a rarer possession also satisfies the request; one with no rarity counts as
  // white. The first match in list order is returned, even if a rarer one stands later. The
  // pointer is into the character's record and lasts no longer than it.
  const int wanted = RarityTable::rarity_rank(rarity);
  for (const Json& p : json::array_ref(c, "possessions")) {
    if (!p.is_object()) continue;
    if (RarityTable::rarity_rank(json::get_string(p, "rarity", "white")) >= wanted) return &p;
  }
  return nullptr;
}

}  // namespace

bool _has_possession_at_rarity(const Json& c, std::string_view rarity) {
  return possession_at_rarity(c, rarity) != nullptr;
}

namespace {

// The registry entries that fit the life, in the registry's order, read where they stand.
std::vector<const Json*> identity_candidates_in_place(const Json& c, std::string_view death_type,
                                                      const Json& registry) {
  // Binds a reference without copying, so the returned pointers lead into the caller's registry or
  // the static one. An empty or null argument selects the static one, which is why
  // identity_ending_for may pass a temporary null here without leaving dangling pointers.
  const Json& entries =
      registry.is_array() && !registry.empty() ? registry : LateGameDefinitions::IDENTITY_ENDING_REGISTRY();
  const std::int64_t realm = json::get_int(c, "realm");
  const std::string talent = identity_talent_of(c);
  std::vector<const Json*> out;
  for (const Json& e : entries) {
    if (!e.is_object()) continue;
    const Json& deaths = json::array_ref(e, "death_types");
    if (!holds_text(deaths, death_type)) continue;
    // The defaults switch the bounds off: a minimum of 0 admits all realms, and so does a maximum
    // of -1. A maximum of 0 is a real bound that admits realm 0. Both bounds are inclusive.
    const std::int64_t lo = json::get_int(e, "min_realm_index", 0);
    const std::int64_t hi = json::get_int(e, "max_realm_index", -1);
    if (lo > 0 && realm < lo) continue;
    if (hi >= 0 && realm > hi) continue;
    // One result for each kind of condition the entry states. Conditions it leaves out add
    // nothing, so all_of does not fail on them.
    std::vector<bool> groups;
    if (const Json* t = json::non_empty_array(e, "tags_any")) groups.push_back(identity_holds_tag(c, *t));
    if (const Json* t = json::non_empty_array(e, "talents_any"))
      groups.push_back(!talent.empty() && holds_text(*t, talent));
    const std::string min_rarity = json::get_string(e, "min_possession_rarity");
    if (!min_rarity.empty()) groups.push_back(_has_possession_at_rarity(c, min_rarity));
    // An entry with no tag, talent or rarity condition fits on death type and realm alone. It has
    // to be settled here, since any_of over an empty list would give false.
    bool match = groups.empty();
    if (!groups.empty())
      match = json::get_bool(e, "all_of") ? std::all_of(groups.begin(), groups.end(), [](bool b) { return b; })
                                          : std::any_of(groups.begin(), groups.end(), [](bool b) { return b; });
    if (match) out.push_back(&e);
  }
  return out;
}

// The entry the seed falls on, by weight; nullptr for no entries.
const Json* weighted_pick_in_place(const std::vector<const Json*>& entries, const std::string& seed_text) {
  if (entries.empty()) return nullptr;
  std::int64_t total = 0;
  for (const Json* e : entries) total += identity_weight(*e);
  if (total < 1) total = 1;
  // The roll is below total and the running sum ends at total, so the loop finds an entry; the
  // last return is a fallback. With weights 10, 15 and 10, a roll of 12 passes the first (10 is
  // not above 12) and stops at the second (25).
  const std::int64_t roll = static_cast<std::int64_t>(stable_hash(seed_text)) % total;
  std::int64_t running = 0;
  for (const Json* e : entries) {
    running += identity_weight(*e);
    if (running > roll) return e;
  }
  return entries.back();
}

// The pointers are valid only while the list lives and is not changed.
std::vector<const Json*> entries_of(const Json& list) {
  std::vector<const Json*> out;
  if (!list.is_array()) return out;
  out.reserve(list.size());
  for (const Json& e : list) out.push_back(&e);
  return out;
}

}  // namespace

// Returns copies, so the result can outlive the registry passed in.
Json _collect_identity_candidates(const Json& c, std::string_view death_type, const Json& registry) {
  Json out = Json::array();
  for (const Json* e : identity_candidates_in_place(c, death_type, registry)) out.push_back(*e);
  return out;
}

// Joins what identifies the life's end. Age 88, counters 3 and 4 and tags b, a on a
// qi_lifespan_end give "identity_ending_v1|qi_lifespan_end|88|7|a,b". Sorting makes the order in
// which tags were gained irrelevant. Changing the salt, the parts or their order redraws the
// endings of existing lives.
std::string identity_seed_text(const Json& c, const Json& ending) {
  std::int64_t counters = 0;
  for (const auto& [k, v] : json::object_ref(c, "profile_counters").items()) counters += json::to_int(v);
  std::vector<std::string> tags;
  for (const Json& t : json::array_ref(c, "tags"))
    if (t.is_string()) tags.push_back(t.get<std::string>());
  // Code-point order equals UTF-8 byte order.
  std::sort(tags.begin(), tags.end());
  return text::join({IDENTITY_PICK_SALT, json::get_string(ending, "type"), std::to_string(json::get_int(c, "age")),
                     std::to_string(counters), text::join(tags, ",")},
                    "|");
}

// Copies the chosen entry out; an empty list, or a value that is not an array, gives an empty
// object.
Json weighted_identity_pick(const Json& entries, const std::string& seed_text) {
  const Json* picked = weighted_pick_in_place(entries_of(entries), seed_text);
  return picked ? *picked : Json::object();
}

// Null means the given ending stays. Candidates passed in are used as they are, without checking
// them against the life; an empty list means the registry is searched.
Json identity_ending_for(const Json& c, const Json& ending, const Json& candidates) {
  const std::string base = json::get_string(ending, "type");
  if (!is_receptacle(base)) return Json();
  // The entries are read where they stand: only the ending built from the pick is new.
  const std::vector<const Json*> pool = candidates.is_array() && !candidates.empty()
                                            ? entries_of(candidates)
                                            : identity_candidates_in_place(c, base, Json());
  if (pool.empty()) return Json();
  const std::string seed = identity_seed_text(c, ending);
  // The pool is known not to be empty, so the pick is not null. The reference points into the
  // candidates or the static registry, both of which outlast this call.
  const Json& picked = *weighted_pick_in_place(pool, seed);
  const std::int64_t rate = json::get_int(picked, "rate_pct", 100);
  // The suffixes give the gate and the variant their own hashes, apart from the one that chose the
  // entry. A rate of 30 lets rolls 0 to 29 through. A miss ends the matter: no second entry is
  // tried, and the original ending stays.
  if (rate < 100 && static_cast<std::int64_t>(stable_hash(seed + "|gate") % 100) >= rate) return Json();
  std::string tmpl = json::get_string(picked, "text");
  if (const Json* texts = json::non_empty_array(picked, "texts"))
    tmpl = json::loose_text((*texts)[stable_hash(seed + "|variant") % texts->size()]);
  const std::string type = json::get_string(picked, "type");
  const std::string title = json::get_string(picked, "title");
  // An entry lacking its text, type or title must not replace a complete ending.
  if (tmpl.empty() || type.empty() || title.empty()) return Json();
  std::string name = json::get_string(c, "name");
  if (name.empty()) name = IDENTITY_DEFAULT_NAME;
  const std::int64_t age = json::get_int(c, "age");
  const Json* realm = json::find(ending, "realm");
  // Built member by member: a braced list builds every pair as a list first.
  Json made(Json::value_t::object);
  Json::object_t& members = made.get_ref<Json::object_t&>();
  // Room for the seven members emplaced below; keep the number in step with them. base_type
  // preserves the type that was replaced, and realm and mortal_scope are carried over from the
  // given ending.
  members.reserve(7);
  members.emplace("type", type);
  members.emplace("base_type", base);
  members.emplace("title", title);
  // Story text counts in Chinese numerals, as every other ending does.
  members.emplace("text", fill_identity_text(tmpl, name, RarityTable::age_to_chinese(age)));
  members.emplace("age", age);
  members.emplace("realm", realm ? json::loose_text(*realm) : std::string());
  members.emplace("mortal_scope", json::get_bool(ending, "mortal_scope"));
  return made;
}

Json apply_identity_ending(const Json& c, const Json& ending, const Json& candidates) {
  Json made = identity_ending_for(c, ending, candidates);
  return made.is_null() ? ending : made;
}

// An epic talent decides alone: the treasure is considered only for a life without one. A
// tianlinggen life on the demon road therefore gets no sentence, even if it holds a purple
// treasure.
std::string _identity_epilogue_sentence(const Json& c) {
  const std::string talent = identity_talent_of(c);
  if (listed(IDENTITY_EPIC_TALENT_IDS, std::string_view(talent))) {
    // The immortals' crane waits for no one who walked the demon road.
    static const Json demon_road = Json::array({"魔道中人"});
    if (talent == "tianlinggen" && identity_holds_tag(c, demon_road)) return "";
    return pair_text(IDENTITY_TALENT_EPILOGUES(), talent);
  }
  if (const Json* treasure = possession_at_rarity(c, "purple")) {
    // Keyed by name and age instead of the ending's seed, so the treasure's line does not depend
    // on tags, counters or the ending type.
    const std::string key = json::get_string(c, "name") + "|" + std::to_string(json::get_int(c, "age"));
    const std::string line(IDENTITY_POSSESSION_EPILOGUES()[stable_hash(key) % IDENTITY_POSSESSION_EPILOGUES().size()]);
    // The line names the treasure the life holds, so the reader knows which one.
    const std::string name = json::get_string(*treasure, "name");
    return text::replace_all(line, "{item}", name.empty() ? std::string("宝物") : name);
  }
  return "";
}

// Returns the whole new text, not just the sentence. The type stays as it was, so a second run on
// its own result would add the sentence again; append it once per ending.
std::string identity_epilogue_text(const Json& c, const Json& ending) {
  const std::string text = json::get_string(ending, "text");
  if (!is_receptacle(json::get_string(ending, "type")) || text.empty()) return "";
  const std::string sentence = _identity_epilogue_sentence(c);
  if (sentence.empty()) return "";
  return text + "\n" + sentence;
}

Json append_identity_epilogue(const Json& c, const Json& ending) {
  std::string text = identity_epilogue_text(c, ending);
  if (text.empty()) return ending;
  Json out = ending;
  out["text"] = std::move(text);
  return out;
}

// Passes no candidates, so the registry decides. The ending comes by value and goes back untouched
// when nothing replaces it.
Json IdentityEndings::apply_identity_ending(const Json& character, Json ending) const {
  Json made = identity_ending_for(character, ending);
  if (made.is_null()) return ending;
  return made;
}
Json IdentityEndings::append_identity_epilogue(const Json& character, Json ending) const {
  // The new text is complete before it is stored, because it is built from the text it overwrites.
  std::string text = identity_epilogue_text(character, ending);
  if (!text.empty()) ending["text"] = std::move(text);
  return ending;
}

}  // namespace EndingJudge
}  // namespace xianlu
