/*
 * Turns an ending type and a character into a JSON ending with type, title, text, age and realm
 * name. build_ending hands over to judged, which offers certain lives to the installed legacy
 * selector first and then tests the types one by one, down to a generic record. natural_death is
 * narrowed by realm to a more exact type and judged again. Many wordings have a base text and
 * numbered extra versions: a rotation picks the version, and the character's origin picks the slot
 * within it. The two installed callbacks are shared state, and an unset one is simply passed over.
 */
#include "endings/ending_judge.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "endings/ending_true_to_life.h"
#include "endings/late_game_definitions.h"
#include "numeric/numeric_model.h"

namespace xianlu::EndingJudge {

namespace {

namespace ETV = EndingTextVariants;

LegacySelector g_legacy;
TriggerEndingBuilder g_trigger;

constexpr const char* GENERIC_TITLE = "人生落幕";
// natural_death stands beside the realm types because judged tests this list before it narrows
// natural_death by realm.
constexpr std::array<std::string_view, 4> LATE_TYPES = {"natural_death", "golden_core_lifespan_end",
                                                        "nascent_lifespan_end", "spirit_lifespan_end"};
// Origins with a late legacy besides the royal and rural ones.
constexpr std::array<std::string_view, 4> LATE_LEGACY_ORIGINS = {"hanmen", "exile_people", "medicine_child",
                                                                  "daoist_disciple"};
// Origins whose legacy a mortal's old age asks.
constexpr std::array<std::string_view, 7> MORTAL_LEGACY_ORIGINS = {
    "hanmen", "exile_people", "rural", "medicine_child", "daoist_disciple", "royal_orphan", "clan_branch"};

template <std::size_t N>
bool in(const std::array<std::string_view, N>& list, std::string_view v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Read in the character's own list: only text elements count.
bool has_tag(const Json& tags, std::string_view tag) {
  return std::any_of(tags.begin(), tags.end(),
                     [tag](const Json& t) { return t.is_string() && t.get_ref<const std::string&>() == tag; });
}

// Facts every wording reads.
struct Life {
  explicit Life(const Json& list) : tags(list) {}
  std::string name;
  std::int64_t age = 0;
  std::int64_t realm = 0;
  std::string realm_name;
  std::string age_text;
  std::string origin;
  const Json& tags;  // the character's list, which outlives the reading
};

// realm keeps the raw number while realm_name comes from the clamped index. A realm past the end
// therefore still passes tests such as realm >= 5 but carries the name of the highest realm.
Life read_life(const Json& character) {
  Life l(json::array_ref(character, "tags"));
  l.name = json::get_string(character, "name");
  if (text::trim(l.name).empty()) l.name = "无名修士";
  l.age = json::get_int(character, "age");
  l.realm = json::get_int(character, "realm");
  l.realm_name = _realm_name(l.realm);
  l.age_text = RarityTable::age_to_chinese(l.age);
  l.origin = json::get_string(character, "origin_id");
  return l;
}

Json record(std::string_view type, std::string_view title, const std::string& text, const Life& l) {
  // Built member by member: a braced list builds every pair as a list first.
  Json out(Json::value_t::object);
  Json::object_t& members = out.get_ref<Json::object_t&>();
  members.reserve(5);
  members.emplace("type", type);
  members.emplace("title", title);
  members.emplace("text", text);
  members.emplace("age", l.age);
  members.emplace("realm", l.realm_name);
  return out;
}

std::string base_of(const Json& character, std::string_view key) {
  const OriginTexts& t = base_texts(key);
  return _origin_text(character, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]);
}

// Base text at position 0, else version k of the pool, in the origin's slot.
std::string rotated(const Json& character, std::string_view base_key, std::string_view pool_key,
                    std::string_view rotation_key) {
  const std::int64_t k = ETV::pick_index(rotation_key, ETV::extra_versions(pool_key));
  if (k >= 1) return _origin_text_arr(character, ETV::origin_strings(pool_key, k));
  return base_of(character, base_key);
}

std::string name_age(const std::string& tmpl, const Life& l) { return tfmt(tmpl, l.name, l.age_text); }

// An empty object means there is no legacy, whether no selector is set or its answer has no type.
// Callers test empty() and go on with their own wording. Age and realm from the selector are
// overwritten with the character's.
Json ask_legacy(const Json& character, std::string_view scope) {
  if (!g_legacy) return Json::object();
  Json r = g_legacy(character, scope);
  if (!r.is_object() || json::get_string(r, "type").empty()) return Json::object();
  // A legacy ending carries the age and realm like every ending of the judge.
  r["age"] = json::get_int(character, "age");
  r["realm"] = _realm_name(json::get_int(character, "realm"));
  return r;
}

// One rotation covers three ranges: 0 is the base text, 1 to m the extra versions, and m + 1 to m
// + a the wordings that name the demon's sources. With m = 3 and a = 2, k = 2 reads extra version
// 2, while k = 5 reads source wording 2.
Json demon_death(const Json& character, const Life& l) {
  const std::int64_t m = ETV::extra_versions("demon_death");
  const std::vector<std::string> labels =
      LateGameDefinitions::source_labels(LateGameDefinitions::get_inner_demon_sources(character));
  // Without labels the source range has no length, so the branch that reads labels[0] relies on
  // pick_index staying within the count it is given.
  const std::int64_t a = labels.empty() ? 0 : ETV::axis_versions(ETV::DEMON_SOURCE_AXIS);
  const std::int64_t k = ETV::pick_index("demon_death", m + a);
  std::string text;
  if (k >= 1 && k <= m) {
    text = tfmt(_origin_text_arr(character, ETV::origin_strings("demon_death", k)), l.age_text);
  } else if (k > m) {
    // At most the first two sources are named. These wordings take the sources as their first
    // argument and the age as their second, unlike the other two branches, which take the age
    // alone.
    std::string joined = labels[0];
    if (labels.size() >= 2) joined += "、" + labels[1];
    text = tfmt(_origin_text_arr(character, ETV::axis_strings(ETV::DEMON_SOURCE_AXIS, k - m)), joined,
                l.age_text);
  } else {
    text = tfmt(base_of(character, "demon_death"), l.age_text);
  }
  return record("demon_death", "走火入魔", text, l);
}

// The realm selects both the pool and the title, and the pool name also serves as the base text
// key. Realms 0 and 1 share a title but read different pools. All pools rotate under the one key
// breakthrough_death, and the record's type stays the same for every realm.
Json breakthrough_death(const Json& character, const Life& l) {
  std::string_view pool = "breakthrough_death_mortal";
  std::string_view title = "炼气道陨";
  if (l.realm >= 4) {
    pool = "breakthrough_death_ns";
    title = "元婴道陨";
  } else if (l.realm == 3) {
    pool = "breakthrough_death_gc";
    title = "金丹道陨";
  } else if (l.realm == 2) {
    pool = "breakthrough_death_fd";
    title = "筑基道陨";
  } else if (l.realm == 1) {
    pool = "breakthrough_death";
  }
  return record("breakthrough_death", title, name_age(rotated(character, pool, pool, "breakthrough_death"), l), l);
}

Json spirit_lifespan_end(const Json& character, const Life& l) {
  // Tag order matters: lineage outranks honour, so a demon path life with both tags gets the
  // lineage text. With neither it gets the extinguished one. The type is spirit_lifespan_end in
  // all cases, so the branches differ in title and text alone.
  if (has_tag(l.tags, DEMON_PATH_TAG)) {
    if (has_tag(l.tags, DEMON_LINEAGE_TAG))
      return record("spirit_lifespan_end", "魔统传承", name_age(std::string(single_text("spirit_demon_lineage")), l), l);
    if (has_tag(l.tags, DEMON_HONOUR_TAG))
      return record("spirit_lifespan_end", "魔圣善终", name_age(std::string(single_text("spirit_demon_honour")), l), l);
    return record("spirit_lifespan_end", "天魔烬灭",
                  name_age(std::string(single_text("spirit_demon_extinguished")), l), l);
  }
  return record("spirit_lifespan_end", "化神坐化", name_age(base_of(character, "spirit_lifespan_end"), l), l);
}

// The argument order differs by template: foundation with a quality takes age then quality, spirit
// with a quality takes quality, age, name, and spirit without one takes age, name. The quality key
// is added to the result only when a quality was given.
Json success_ending(std::string_view type, const Json& character, const Life& l, std::string_view quality) {
  const std::string q(quality);
  Json r;
  if (type == "foundation_success") {
    if (q.empty()) return record(type, "筑基有成", tfmt(base_of(character, "foundation_success"), l.age_text), l);
    r = record(type, "筑基有成·" + q, tfmt(base_of(character, "foundation_success_quality"), l.age_text, q), l);
  } else {
    if (q.empty())
      return record(type, "化神功成",
                    tfmt(std::string(single_text("spirit_transformation_success")), l.age_text, l.name), l);
    r = record(type, "化神功成·" + q,
               tfmt(std::string(single_text("spirit_transformation_success_quality")), q, l.age_text, l.name), l);
  }
  r["quality"] = q;
  return r;
}

Json judged(std::string_view type, const Json& character, std::string_view quality) {
  const Life l = read_life(character);
  // A demon path life at realm 5 or above skips the late legacies, so its lifespan ending reaches
  // the demon wordings in spirit_lifespan_end. Other types, such as run_cap, are not held back by
  // this.
  const bool demon_late = l.realm >= 5 && has_tag(l.tags, DEMON_PATH_TAG) && in(LATE_TYPES, type);
  if (!demon_late && l.realm >= 3) {
    // A royal orphan from realm 3 up is offered a late legacy for every type but these two,
    // successes included. The origins in the next test are offered one only for the lifespan types
    // in LATE_TYPES.
    if (l.origin == "royal_orphan" && type != "demon_death" && type != "demonic_path_bound") {
      Json legacy = ask_legacy(character, "late");
      if (!legacy.empty()) return legacy;
    }
    if (in(LATE_TYPES, type) && (l.origin == "rural" || in(LATE_LEGACY_ORIGINS, l.origin))) {
      Json legacy = ask_legacy(character, "late");
      if (!legacy.empty()) return legacy;
    }
  }

  if (type == "natural_death") {
    std::string_view step = "mortal_old_age";
    if (l.realm >= 5)
      step = "spirit_lifespan_end";
    else if (l.realm == 4)
      step = "nascent_lifespan_end";
    else if (l.realm == 3)
      step = "golden_core_lifespan_end";
    else if (l.realm == 2)
      step = "foundation_lifespan_end";
    else if (l.realm == 1)
      step = "qi_lifespan_end";
    // The narrowed type passes through judged from the top, so from realm 3 up a selector that
    // gave nothing for natural_death can be asked again. judged adds the partner note only on this
    // path: a call with qi_lifespan_end itself comes back without it.
    return _with_dao_partner_note(character, judged(step, character, ""));
  }
  if (type == "mortal_old_age") {
    Json r = _mortal_old_age_ending(character);
    // Set on whatever came back: a legacy, the martial sage or plain old age.
    r["mortal_scope"] = true;
    return r;
  }
  if (type == "qi_lifespan_end")
    return record(type, "炼气寿尽", name_age(rotated(character, type, type, type), l), l);
  // The foundation legacy is asked for every origin, while the golden core one below is asked for
  // clan_branch alone, which the late check above leaves out.
  if (type == "foundation_lifespan_end") {
    Json legacy = ask_legacy(character, "foundation");
    if (!legacy.empty()) return legacy;
    return record(type, "筑基坐化", name_age(rotated(character, type, type, type), l), l);
  }
  if (type == "golden_core_lifespan_end") {
    if (l.origin == "clan_branch") {
      Json legacy = ask_legacy(character, "golden_core");
      if (!legacy.empty()) return legacy;
    }
    return record(type, "金丹坐化", name_age(rotated(character, type, type, type), l), l);
  }
  if (type == "nascent_lifespan_end")
    return record(type, "元婴坐化", name_age(rotated(character, type, type, type), l), l);
  if (type == "spirit_lifespan_end") return spirit_lifespan_end(character, l);
  if (type == "demon_death") return demon_death(character, l);
  if (type == "breakthrough_death") return breakthrough_death(character, l);
  if (type == "heng_death")
    return record(type, "意外身陨", name_age(rotated(character, type, type, type), l), l);
  if (type == "pursuit_death") {
    std::string_view key = has_tag(l.tags, LOOSE_CULTIVATOR_TAG) ? "pursuit_loose" : "pursuit_kingdom";
    return record(type, "追杀身死", name_age(std::string(single_text(key)), l), l);
  }
  // Only types not handled above get here. If the builder gives no object with a type, control
  // falls through to the tests below and, for a type none of them knows, to the generic record.
  if (in(TRIGGER_ENDING_TYPES, type) && g_trigger) {
    Json r = g_trigger(type, character);
    if (r.is_object() && !json::get_string(r, "type").empty()) {
      r["age"] = l.age;
      r["realm"] = l.realm_name;
      return r;
    }
  }
  if (type == "foundation_success" || type == "spirit_transformation_success")
    return success_ending(type, character, l, quality);
  if (type == "run_cap") {
    std::string text = name_age(base_of(character, "run_cap"), l);
    if (has_tag(l.tags, TRIBULATION_DUE_TAG)) text += single_text("run_cap_clause");
    return record(type, "此卷收笔", text, l);
  }
  // The generic record keeps the type it was asked for, so an unknown type still comes back under
  // its own name.
  return record(type, GENERIC_TITLE, name_age(std::string(single_text("generic")), l), l);
}

}  // namespace

void set_legacy_selector(LegacySelector selector) { g_legacy = std::move(selector); }
void set_trigger_ending_builder(TriggerEndingBuilder builder) { g_trigger = std::move(builder); }

// A character that is not an object is replaced by the shared empty one, so the code below can
// read members without checking.
Json build_ending(std::string_view type_name, const Json& character, std::string_view foundation_quality) {
  const Json& c = character.is_object() ? character : json::empty_object();
  Json r = judged(type_name, c, foundation_quality);
  if (json::get_string(r, "type").empty()) r["type"] = std::string(type_name);
  return r;
}

std::string _realm_name(std::int64_t realm_index) {
  // At least one realm is assumed, which keeps the upper bound from dropping below 0. With six
  // realms, index 9 becomes 5 and -1 becomes 0.
  const std::int64_t count = std::max<std::int64_t>(1, NumericModel::get_realm_count());
  return NumericModel::get_realm_name(clamp_low_first<std::int64_t>(realm_index, 0, count - 1));
}

Json _with_dao_partner_note(const Json& character, Json ending) {
  if (!ending.is_object() || ending.empty()) return ending;
  // The type is read from the finished ending, not from the one asked for, so a legacy with a type
  // outside this list gets no note.
  if (!in(LIFESPAN_ENDING_TYPES, json::get_string(ending, "type"))) return ending;
  const Json& tags = json::array_ref(character, "tags");
  // The lamp is kept for one who walked beside the life; one lost at the vow never did.
  if (!has_tag(tags, LOST_PARTNER_TAG) || !has_tag(tags, PARTNER_BOND_TAG)) return ending;
  // The note is appended without a look at what is already there, so a second pass over the same
  // ending would add it twice.
  ending["text"] = json::get_string(ending, "text") + "\n" + std::string(single_text("dao_partner_note"));
  return ending;
}

// The slot of the origin's wordings; an abbey child that went on to a sect
// dies as one of the sect, if it is still on the sect's roll.
std::size_t text_slot(const Json& character) {
  if (left_the_abbey(character) && on_a_sects_roll(character)) return ETV::origin_slot("sect_heaven_chosen");
  return ETV::origin_slot(json::get_string(character, "origin_id"));
}

// The parameters must stay in the order of the origin slots, since text_slot indexes the array
// built from them and base_of passes its eight texts by position. An empty text falls back to the
// clan one, except for hanmen, which returns its own text before that step, even an empty one.
std::string _origin_text(const Json& character, std::string_view clan_text, std::string_view hanmen_text,
                         std::string_view exile_text, std::string_view rural_text, std::string_view medicine_text,
                         std::string_view daoist_text, std::string_view royal_text, std::string_view sect_text) {
  const std::string origin = json::get_string(character, "origin_id");
  if (origin == "hanmen") return std::string(hanmen_text);
  const std::array<std::string_view, 8> slots = {clan_text,     hanmen_text, exile_text, rural_text,
                                                 medicine_text, daoist_text, royal_text, sect_text};
  const std::size_t slot = text_slot(character);
  return std::string(slots[slot].empty() ? clan_text : slots[slot]);
}

std::string _origin_text_arr(const Json& character, const std::vector<std::string>& texts) {
  if (texts.empty()) return "";
  const std::size_t slot = text_slot(character);
  // A list shorter than the slot number gives its last text: with three texts, slot 6 reads
  // texts[2]. An empty string in the list is returned as it is, without the clan fallback of
  // _origin_text.
  return slot < texts.size() ? texts[slot] : texts.back();
}

// Tried in order: a legacy for the listed origins, then the martial sage, then plain old age. An
// earlier match hides the later ones, so a sage with a legacy gets the legacy.
Json _mortal_old_age_ending(const Json& character) {
  const Life l = read_life(character);
  if (in(MORTAL_LEGACY_ORIGINS, l.origin)) {
    Json legacy = ask_legacy(character, "mortal");
    if (!legacy.empty()) return legacy;
  }
  bool sage_tag = false;
  for (std::string_view t : MARTIAL_SAGE_TAGS) sage_tag = sage_tag || has_tag(l.tags, t);
  // One sage tag is enough, but the combat total must also reach the threshold. The tag is tested
  // first, so the possessions are summed only for those who carry one.
  if (sage_tag && _combat_total(character) >= MARTIAL_SAGE_COMBAT)
    return record("mortal_martial_sage", "凡体武圣", name_age(std::string(single_text("martial_sage")), l), l);

  // Counts every element of the list, even those has_tag would pass over because they are not
  // text. The extra versions and the base text each have their own closing line.
  const bool crowded = static_cast<std::int64_t>(json::array_ref(character, "tags").size()) >= OLD_AGE_CLOSING_TAG_COUNT;
  const std::int64_t k = ETV::pick_index("mortal_old_age", ETV::extra_versions("mortal_old_age"));
  std::string text;
  if (k >= 1) {
    text = name_age(_origin_text_arr(character, ETV::origin_strings("mortal_old_age", k)), l);
    if (crowded) text += "\n" + std::string(single_text("old_age_closing_version"));
  } else {
    text = name_age(base_of(character, "mortal_old_age"), l);
    if (crowded) text += "\n" + std::string(single_text("old_age_closing_base"));
  }
  return record("mortal_old_age", "凡人终老", text, l);
}

std::int64_t _combat_total(const Json& character) {
  const std::int64_t count = std::max<std::int64_t>(1, NumericModel::get_realm_count());
  const std::int64_t realm = clamp_low_first<std::int64_t>(json::get_int(character, "realm"), 0, count - 1);
  double scale = NumericModel::get_combat_scale_for_realm(realm);
  // A scale of zero or less would wipe out or subtract the worth of possessions, so they then
  // count at face value.
  if (scale <= 0.0) scale = 1.0;
  std::int64_t total = json::get_int(json::object_ref(character, "stats"), "combat_power");
  for (const Json& p : json::array_ref(character, "possessions")) {
    if (!p.is_object() || json::get_string(p, "content_type") == "creatures") continue;
    // Each possession is rounded before it is added. At scale 1.5, bases 3 and 5 give 4.5 and 7.5,
    // which round to 5 and 8 and add 13, where rounding the sum would give 12. The character's own
    // combat_power is added unscaled, and creatures are left out.
    total += round_half_away(json::get_real(p, "base_combat") * scale);
  }
  return total;
}

}  // namespace xianlu::EndingJudge
