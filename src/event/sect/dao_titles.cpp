// Dao titles: the golden-core offer of one title per category (a sword
// cultivator's sword pick among them), the rung-by-rung raise of a ladder
// title in the two top realms, and the demon title offered at the top realm
// of the demon path. The titles and texts come from dao_titles.json.

#include <algorithm>

#include "core/format.h"
#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/sect/dao_titles.h"
#include "event/upper/upper_realm_lines.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Prepares the cards that give or change a Dao title; the title itself is written by the
// settlement, not here. The golden-core offer is rolled from a parsed copy of the file, and its
// card is built from the offer kept in gc_state. The rung raise works in two steps:
// _maybe_dao_title_upgrade records the target and arms the realm's chain slot, then
// _present_dao_title_upgrade shows that record. The demon offer is rolled, stored in st_state and
// shown through one entry point, _maybe_present_demon_title_switch. The settlement finds the
// player's pick by its position in the stored offer, so the order of options must match the order
// of entries.
constexpr std::array<std::string_view, 3> DAO_WEIMING_MALE = {"真人", "真君", "仙尊"};
constexpr std::array<std::string_view, 3> DAO_WEIMING_FEMALE = {"真人", "元君", "仙尊"};
// Position in a ladder is the realm index minus 3, so these arrays must stay in rising order: the
// first for realm 3, the second for realm 4, the third for realm 5.
constexpr std::array<std::string_view, 3> DAO_XUANMING = {"道人", "道君", "真仙"};

// The title entries of a pool, the female pool swapped in, entries without a stem dropped.
std::vector<const Json*> dao_title_entries(const Json& pool, bool female) {
  const Json* use = &pool;
  // The first entry that has a pool_female key decides the matter. If its list is empty or no
  // array, the search still stops and the plain pool serves a woman too.
  if (female)
    for (const Json& e : pool)
      if (e.is_object() && e.contains("pool_female")) {
        const Json& alt = e["pool_female"];
        if (alt.is_array() && !alt.empty()) use = &alt;
        break;
      }
  std::vector<const Json*> out;
  for (const Json& e : *use)
    if (e.is_object() && !json::get_text(e, "stem").empty()) out.push_back(&e);
  // The pointers lead into the caller's pool, so the loaded file must outlive the result.
  return out;
}

// The golden core's titles as the offer draws them: each category in the
// file's order with its drawable titles, stems and suffixes trimmed, for a man
// and for a woman, and the sword pool whole. Made once for each read of the file.
struct DaoTitleBook {
  struct Title {
    std::string stem;
    std::string suffix;
  };
  struct Category {
    std::string id;
    std::string tag;
    std::string stat;
    std::int64_t delta = 0;
    std::vector<Title> male;
    std::vector<Title> female;
  };
  std::vector<Category> categories;
  std::vector<Title> sword;
};

DaoTitleBook::Title trimmed_title(const Json& entry) {
  return {text::trim(json::get_string(entry, "stem")), text::trim(json::get_string(entry, "suffix"))};
}

// A category without a pool under its id is left out here. One whose pool yields no usable title
// for a gender stays in the book with an empty list, which the roll then passes over.
DaoTitleBook make_dao_title_book(const Json& file) {
  DaoTitleBook book;
  const Json& titles = json::object_ref(file, "titles");
  for (const Json& category : json::array_ref(file, "categories")) {
    if (!category.is_object()) continue;
    DaoTitleBook::Category row;
    row.id = json::get_string(category, "id");
    const Json& pool = json::array_ref(titles, row.id);
    if (pool.empty()) continue;
    for (const Json* e : dao_title_entries(pool, false)) row.male.push_back(trimmed_title(*e));
    for (const Json* e : dao_title_entries(pool, true)) row.female.push_back(trimmed_title(*e));
    row.tag = json::get_string(category, "tag");
    row.stat = json::get_string(category, "stat");
    row.delta = json::get_int(category, "delta");
    book.categories.push_back(std::move(row));
  }
  for (const Json& e : json::array_ref(titles, "jianxin")) book.sword.push_back(trimmed_title(e));
  return book;
}

// The cache is keyed by the content generation alone, not by the argument, so callers must pass
// the same loaded file each time. Being thread_local, each thread builds its own book and needs no
// lock. The returned reference is good until a later call on that thread finds a new generation
// and replaces the book.
const DaoTitleBook& dao_title_book(const Json& file) {
  static thread_local std::uint64_t generation = 0;
  static thread_local DaoTitleBook book;
  if (generation != EventScheduler::content_files_generation()) {
    book = make_dao_title_book(file);
    // Recorded after the build, so a build that throws is tried again on the next call.
    generation = EventScheduler::content_files_generation();
  }
  return book;
}

// One offered title as the golden-core record keeps it, built member by
// member: a braced list builds every pair as a list first.
Json dao_title_offer(const DaoTitleBook::Title& title, std::string_view category, std::string_view tag,
                     std::string_view stat, std::int64_t delta) {
  Json out = Json::object();
  out["name"] = title.stem + title.suffix;
  out["stem"] = title.stem;
  out["suffix"] = title.suffix;
  out["category"] = category;
  out["tag"] = tag;
  out["stat"] = stat;
  out["delta"] = delta;
  return out;
}

// Gives the first match or null. The demon roll turns null into an empty tag and stat and a delta
// of 0, which dao_title_effects then drops.
const Json* dao_title_category(const Json& list, std::string_view id) {
  for (const Json& c : list)
    if (c.is_object() && json::get_text(c, "id") == id) return &c;
  return nullptr;
}

// Built member by member: a braced list builds every pair as a list first.
Json dao_title_effects(const Json& choice) {
  // Holds just the tag and stat gains of a title; the name is set apart from these by the
  // settlement. The sword pick, with its tag and combat_power 7, gives two effects: a tag_add and
  // a stat_delta of 7. An entry with neither tag nor stat change gives an empty array.
  Json effects = Json::array();
  const std::string_view tag = json::get_text(choice, "tag");
  if (!tag.empty()) {
    Json add = Json::object();
    add["type"] = "tag_add";
    add["tag"] = tag;
    add["category"] = "ming";
    effects.push_back(std::move(add));
  }
  const std::string_view stat = json::get_text(choice, "stat");
  const std::int64_t delta = json::get_int(choice, "delta");
  // Both halves are needed: a stat without an amount, or an amount without a stat, adds no effect.
  if (!stat.empty() && delta != 0) {
    Json change = Json::object();
    change["type"] = "stat_delta";
    change["stat"] = stat;
    change["delta"] = delta;
    effects.push_back(std::move(change));
  }
  return effects;
}

// Any key other than "st" counts as nascent_soul, the same split the upgrade methods use to choose
// between st_state and ys_state.
std::string dao_title_stage_name(std::string_view stage_key) {
  return stage_key == "st" ? "spirit_transformation" : "nascent_soul";
}

}  // namespace

const Json& DaoTitles::_load_dao_titles() { return EventScheduler::load_content_file(DAO_TITLES_PATH); }

// Draws one title from each category that has any for the character's gender, in the file's order.
// The book holds trimmed stems and suffixes, so the joined name has no stray spaces.
Json DaoTitles::_roll_dao_hao_choices() const {
  const DaoTitleBook& book = dao_title_book(_load_dao_titles());
  const bool female = _s._game.get_gender() == "female";
  Rng& rng = global_rng();
  Json out = Json::array();
  for (const DaoTitleBook::Category& category : book.categories) {
    const std::vector<DaoTitleBook::Title>& entries = female ? category.female : category.male;
    // An empty list must be skipped before the draw, since there is no entry to index.
    if (entries.empty()) continue;
    const DaoTitleBook::Title& pick = entries[rng.below(static_cast<std::uint32_t>(entries.size()))];
    out.push_back(dao_title_offer(pick, category.id, category.tag, category.stat, category.delta));
  }
  // The sword pick joins an offer that already has titles; with no ordinary title drawn, the offer
  // stays empty even for a sword cultivator.
  if (_s.upper_realms()._has_sword_tag() && !out.empty())
    out = UpperRealmLines::_inject_sword_pick(std::move(out), _pick_sword_dao_hao());
  return out;
}

// The tag, stat and delta of a sword title are fixed here, while its stem and suffix come from the
// file. An empty pool gives an empty object.
Json DaoTitles::_pick_sword_dao_hao() const {
  const std::vector<DaoTitleBook::Title>& pool = dao_title_book(_load_dao_titles()).sword;
  if (pool.empty()) return Json::object();
  const DaoTitleBook::Title& pick = pool[global_rng().below(static_cast<std::uint32_t>(pool.size()))];
  return dao_title_offer(pick, "jianxin", "剑仙", "combat_power", 7);
}

// A text may be a plain string or an object with text and an optional text_female. A woman gets
// the female wording where it is filled in, otherwise the plain one. No texts at all, or a pick
// that yields nothing, falls back to the default text.
std::string DaoTitles::_pick_dao_hao_text() const {
  const Json& texts = json::array_ref(_load_dao_titles(), "texts");
  if (texts.empty()) return DAO_HAO_DEFAULT_TEXT;
  const Json& pick = texts[global_rng().below(static_cast<std::uint32_t>(texts.size()))];
  std::string out;
  if (pick.is_string()) out = pick.get<std::string>();
  if (pick.is_object()) {
    const std::string female = json::get_string(pick, "text_female");
    out = _s._game.get_gender() == "female" && !female.empty() ? female : json::get_string(pick, "text");
  }
  return out.empty() ? DAO_HAO_DEFAULT_TEXT : out;
}

// Builds from the stored offer and draws nothing, so building the event again from the same state
// gives the same titles in the same order.
Json DaoTitles::_build_dao_hao_event(const EventState& state) const {
  Json choices = Json::array();
  int index = 0;
  for (const Json& c : json::array_ref(state.gc_state, "dao_hao_choices")) {
    if (!c.is_object()) continue;
    const std::string name = json::get_string(c, "name");
    // Built member by member: a braced list builds every pair as a list first.
    Json choice = Json::object();
    // The index moves on for record entries alone, after the skip above. The settlement counts the
    // same way, so daohao_1 is the second record even if a non-record entry lies between the two.
    choice["id"] = tfmt("daohao_%d", index++);
    choice["text"] = name;
    choice["effects"] = dao_title_effects(c);
    choice["result_text"] = tfmt(DAO_HAO_RESULT_TEXT, name);
    choices.push_back(std::move(choice));
  }
  const std::string_view text = json::get_text(state.gc_state, "dao_hao_text");
  Json event = Json::object();
  event["id"] = GC_DAOHAO_EVENT_ID;
  event["mode"] = "choice";
  event["stage"] = "golden_core";
  event["title"] = "道号";
  event["text"] = text.empty() ? std::string_view(DAO_HAO_DEFAULT_TEXT) : text;
  event["choices"] = std::move(choices);
  event["advance_override"] = 1;
  return event;
}

// Gives an empty list for a title that GameState does not place on a ladder. Of those it does,
// xuanming has one ladder for everyone and any other category takes the weiming ladder for the
// gender.
std::vector<std::string> DaoTitles::_dao_title_ladder_for(const Json& title, std::string_view gender) {
  if (!GameState::is_dao_title_on_ladder(title)) return {};
  const std::string category = text::trim(json::get_string(title, "category"));
  const auto& ladder = category == "xuanming" ? DAO_XUANMING : gender == "female" ? DAO_WEIMING_FEMALE : DAO_WEIMING_MALE;
  return {ladder.begin(), ladder.end()};
}

// Works out the raised title without touching the game. For a weiming title held by a woman at
// realm index 4, the rung is 1, so the suffix becomes 元君 and the stage key nascent_soul; at index
// 5 the rung is 2 and the suffix 仙尊. An empty object means there is nothing to raise.
Json DaoTitles::dao_title_upgrade_target(const Json& title, std::int64_t realm_index, std::string_view gender) {
  const std::vector<std::string> ladder = _dao_title_ladder_for(title, gender);
  // Realm 3 gives rung 0, the ladder's starting place, which is no raise; anything past realm 5
  // runs off the three rungs. Both are turned away below.
  const std::int64_t rung = realm_index - 3;
  if (ladder.empty() || rung < 1 || rung >= static_cast<std::int64_t>(ladder.size())) return Json::object();
  const std::string stem = text::trim(json::get_string(title, "stem"));
  if (stem.empty()) return Json::object();
  const std::string category = text::trim(json::get_string(title, "category"));
  const std::string& suffix = ladder[static_cast<std::size_t>(rung)];
  // Built member by member: a braced list builds every pair as a list first.
  Json target = Json::object();
  target["stem"] = stem;
  target["category"] = category;
  target["new_suffix"] = suffix;
  target["new_name"] = stem + suffix;
  // The group names the set of texts to draw from and is not the category: a xuanming title reads
  // its texts under daoren.
  target["group"] = category == "weiming" ? "weiming" : "daoren";
  target["stage_key"] = realm_index == 4 ? "nascent_soul" : "spirit_transformation";
  return target;
}

// Looks first, for a woman, under the group's name with _female added, then under the plain group.
// Returns an empty string when neither has a text for the stage, and the caller then drops the
// raise.
std::string DaoTitles::_pick_dao_title_upgrade_text(std::string_view group, std::string_view stage_key,
                                                    std::string_view new_name, std::string_view old_name) const {
  const Json& all = json::object_ref(_load_dao_titles(), "upgrade_texts");
  const Json* list = nullptr;
  if (_s._game.get_gender() == "female") {
    const Json& female = json::array_ref(json::object_ref(all, std::string(group) + "_female"), stage_key);
    if (!female.empty()) list = &female;
  }
  if (!list) {
    const Json& plain = json::array_ref(json::object_ref(all, group), stage_key);
    if (plain.empty()) return "";
    list = &plain;
  }
  const Json& pick = (*list)[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(list->size())))];
  std::string out = pick.is_string() ? pick.get<std::string>() : "";
  // Both placeholders are filled in before the text is stored, so the card shows it as it stands.
  out = text::replace_all(out, "{old_title}", old_name);
  return text::replace_all(out, "{new_title}", new_name);
}

// Used for the card's preview and again for the history entry. The rarity is read from the title
// held at the moment of the call: the old one in the preview, the new one in the settlement, which
// sets the title first.
Json DaoTitles::dao_title_upgrade_chips(const Json& upgrade) const {
  const std::string rarity = _s._game.get_dao_title_rarity();
  Json chips = Json::array();
  const std::string new_name = text::trim(json::get_string(upgrade, "new_name"));
  const std::string old_name = text::trim(json::get_string(upgrade, "old_name"));
  // Built member by member: a braced list builds every pair as a list first.
  if (!new_name.empty()) {
    Json added = Json::object();
    added["kind"] = "tag_added";
    added["text"] = new_name;
    added["rarity"] = rarity;
    chips.push_back(std::move(added));
  }
  // The old name is present because _maybe_dao_title_upgrade adds it to the record; a bare upgrade
  // target has none and gives the first chip alone.
  if (!old_name.empty()) {
    Json raised = Json::object();
    raised["kind"] = "tag_upgraded";
    raised["text"] = tfmt("旧号：%s", old_name);
    raised["tag"] = old_name;
    raised["rarity"] = rarity;
    chips.push_back(std::move(raised));
  }
  return chips;
}

// Makes the one attempt at a raise for this realm. On success it leaves the record under daohao_up
// and arms the slot; the held title stays as it was until the settlement applies that record.
void DaoTitles::_maybe_dao_title_upgrade(EventState& state, std::string_view stage_key) {
  Json& record = stage_key == "st" ? state.st_state : state.ys_state;
  ChainSlot& slot = state.chain(stage_key == "st" ? 5 : 4);
  // A slot already taken returns before the done flag is set, so the raise is put off to a later
  // call and not lost.
  if (json::get_bool(record, "daohao_up_done") || slot.armed()) return;
  // Set before the checks below, so a title off the ladder or a missing text also uses up the
  // realm's attempt.
  record["daohao_up_done"] = true;
  const std::string old_name = _s._game.get_dao_title_name();
  Json target =
      dao_title_upgrade_target(_s._game.get_dao_title_info(), _s._game.get_realm_index(), _s._game.get_gender());
  if (target.empty()) return;
  const std::string text = _pick_dao_title_upgrade_text(json::get_string(target, "group"),
                                                        json::get_string(target, "stage_key"),
                                                        json::get_string(target, "new_name"), old_name);
  if (text.empty()) return;
  const std::string id = stage_key == "st" ? ST_DAOHAO_UP_EVENT_ID : YS_DAOHAO_UP_EVENT_ID;
  target["old_name"] = old_name;
  target["text"] = text;
  target["event_id"] = id;
  // The settlement reads the new name, category, stem and new suffix from this record, so its keys
  // must match those used there. The move empties target, which is why the slot is armed from id.
  record["daohao_up"] = std::move(target);
  slot.set_event(id);
}

// Shows the raise that _maybe_dao_title_upgrade recorded and must run after it, since id, text and
// names all come from daohao_up. The event is silent: the card has a single button and no real
// choice.
Json DaoTitles::_present_dao_title_upgrade(EventState& state, std::string_view stage_key) {
  const Json& record = stage_key == "st" ? state.st_state : state.ys_state;
  const Json& up = json::object_ref(record, "daohao_up");
  const std::string id = json::get_string(up, "event_id");
  const std::string kind = std::string(stage_key) + "_chain";
  const std::string_view text = json::get_text(up, "text");
  // Built member by member: a braced list builds every pair as a list first.
  Json event = Json::object();
  event["id"] = id;
  event["mode"] = "silent";
  event["stage"] = dao_title_stage_name(stage_key);
  event["title"] = DAO_TITLE_UPGRADE_TITLE;
  event["text"] = text;
  event["result_text"] = tfmt(DAO_TITLE_UPGRADE_RESULT_TEXT, json::get_string(up, "new_name"));
  event["advance_override"] = 1;
  // The scheduler keeps the event and its kind beside the card handed back; the kind is ys_chain
  // or st_chain and must be the same in both places.
  _s.current_event = std::move(event);
  _s.current_kind = kind;
  _s.pending_rolled_years = 1;
  // The card stays a literal: the card builders' check reads its button key.
  Json card{{"id", id},
            {"event_mode", "silent"},
            {"silent", true},
            {"title", DAO_TITLE_UPGRADE_TITLE},
            {"description_template", text},
            {"show_result_chips", true},
            {"_v19_kind", kind},
            {"continue_button_text", DAO_TITLE_UPGRADE_BUTTON},
            {"choices", Json::array({Json{{"text", DAO_TITLE_UPGRADE_BUTTON}}})},
            {"preview_chips", dao_title_upgrade_chips(up)}};
  return event_ready_answer(std::move(card));
}

// Offers at most one title for each sub, in the order of DEMON_TITLE_SUBS. The tag, stat and delta
// come from the sub's own category record, while the stored category is "demon" for all of them.
Json DaoTitles::_roll_demon_title_choices() const {
  const Json& file = _load_dao_titles();
  const bool female = _s._game.get_gender() == "female";
  Json out = Json::array();
  for (std::string_view sub : DEMON_TITLE_SUBS) {
    const Json& pool = json::array_ref(json::object_ref(file, "demon_titles"), sub);
    if (pool.empty()) continue;
    const std::vector<const Json*> entries = dao_title_entries(pool, female);
    if (entries.empty()) continue;
    const Json& pick = *entries[global_rng().below(static_cast<std::uint32_t>(entries.size()))];
    const Json* cat = dao_title_category(json::array_ref(file, "demon_categories"), sub);
    const std::string stem = json::get_string(pick, "stem");
    const std::string suffix = json::get_string(pick, "suffix");
    out.push_back(Json{{"name", stem + suffix},
                       {"stem", stem},
                       {"suffix", suffix},
                       {"category", "demon"},
                       {"sub", std::string(sub)},
                       {"tag", cat ? json::get_string(*cat, "tag") : ""},
                       {"stat", cat ? json::get_string(*cat, "stat") : ""},
                       {"delta", cat ? json::get_int(*cat, "delta") : 0}});
    // Counts titles actually drawn, so a sub with no usable pool does not use up one of the three
    // places.
    if (out.size() >= 3) break;
  }
  return out;
}

// A missing list, a pick that is not a string and an empty string all end in the default text.
std::string DaoTitles::_pick_demon_title_text() const {
  const Json& texts = json::array_ref(_load_dao_titles(), "demon_texts");
  if (texts.empty()) return DEMON_TITLE_DEFAULT_TEXT;
  const Json& pick = texts[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(texts.size())))];
  const std::string out = pick.is_string() ? pick.get<std::string>() : "";
  return out.empty() ? DEMON_TITLE_DEFAULT_TEXT : out;
}

std::string DaoTitles::_demon_title_refuse_text() const {
  const std::string own = text::trim(json::get_string(_load_dao_titles(), "demon_refuse_text"));
  return own.empty() ? DEMON_TITLE_REFUSE_DEFAULT_TEXT : own;
}

// Gives the demon title card, or an empty object when there is none to show. The offer is rolled
// once; while it is pending, later calls show the stored titles again and do not draw new ones.
// The settlement clears the pending flag whether or not a title was taken, and demon_title_done
// then keeps the offer from coming back.
Json DaoTitles::_maybe_present_demon_title_switch(EventState& state) {
  Json& st = state.st_state;
  if (json::get_bool(st, "demon_title_pending")) {
    if (!json::array_ref(st, "demon_title_choices").empty()) return _present_demon_title_card(state);
    // A pending flag with no stored titles has nothing to show, so it is dropped and the done flag
    // below decides.
    st["demon_title_pending"] = false;
  }
  if (json::get_bool(st, "demon_title_done")) return Json::object();
  Json offer = _roll_demon_title_choices();
  // Set even when the roll came up empty, so an empty offer is not rolled again.
  st["demon_title_done"] = true;
  if (offer.empty()) return Json::object();
  st["demon_title_pending"] = true;
  st["demon_title_choices"] = std::move(offer);
  st["demon_title_text"] = _pick_demon_title_text();
  return _present_demon_title_card(state);
}

// Rebuilds the event from the stored offer and text, so a card shown twice reads the same.
Json DaoTitles::_build_demon_title_event(const EventState& state) const {
  Json choices = Json::array();
  int index = 0;
  for (const Json& c : json::array_ref(state.st_state, "demon_title_choices")) {
    if (!c.is_object()) continue;
    const std::string name = json::get_string(c, "name");
    choices.push_back(Json{{"id", tfmt("demon_title_%d", index++)},
                           {"text", name},
                           {"effects", dao_title_effects(c)},
                           {"result_text", tfmt(DEMON_TITLE_RESULT_TEXT, name)}});
  }
  // The refusal must stay last. With three titles the options 0 to 2 match the stored entries and
  // the refusal is 3, for which the settlement finds no entry and leaves the old title in place.
  choices.push_back(Json{{"id", "demon_title_refuse"},
                         {"text", DEMON_TITLE_REFUSE_BUTTON},
                         {"effects", Json::array()},
                         {"result_text", _demon_title_refuse_text()}});
  const std::string text = json::get_string(state.st_state, "demon_title_text");
  return Json{{"id", ST_DEMON_TITLE_EVENT_ID},
              {"mode", "choice"},
              {"stage", "spirit_transformation"},
              {"title", "魔号"},
              {"text", text.empty() ? std::string(DEMON_TITLE_DEFAULT_TEXT) : text},
              {"choices", std::move(choices)},
              {"advance_override", 1}};
}

Json DaoTitles::_present_demon_title_card(EventState& state) {
  Json event = _build_demon_title_event(state);
  Json result = _s._build_presentation(std::move(event), "choice", true, state);
  // Set after the presentation is built as a plain "choice", so that the scheduler and the card
  // both end up with the chain's kind.
  _s.current_kind = "st_chain";
  result["event"]["_v19_kind"] = "st_chain";
  return result;
}

// The old name is passed in because the settlement calls this after the new title is set, when the
// game no longer holds the old one. The rarity is worked out for a demon title at the present
// realm and serves both chips.
Json DaoTitles::demon_title_switch_chips(const Json& choice, std::string_view old_name) const {
  const std::string rarity = GameState::dao_title_rarity_for("demon", _s._game.get_realm_index());
  Json chips = Json::array();
  const std::string new_name = text::trim(json::get_string(choice, "name"));
  const std::string old = text::trim(old_name);
  if (!new_name.empty()) chips.push_back(Json{{"kind", "tag_added"}, {"text", new_name}, {"rarity", rarity}});
  if (!old.empty())
    chips.push_back(Json{{"kind", "tag_removed"}, {"text", GameState::format_removed_tag_text(old)}, {"tag", old},
                         {"rarity", rarity}});
  return chips;
}

}  // namespace xianlu
