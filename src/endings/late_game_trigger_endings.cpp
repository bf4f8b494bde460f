/*
 * Turns an ending type that is already decided into its record, trying three sources in turn.
 * Tribulation types go to the registered route first; other types are looked up in the catalogue,
 * and whatever finds no entry there gets the fallback death. Catalogue wordings are filled from
 * the entry's slot list, with the inner-demon and lineage endings adjusted from the character
 * beforehand.
 */
#include "endings/late_game_trigger_endings.h"

#include "core/format.h"
#include "core/lookup.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "data/rarity_table.h"
#include "endings/late_game_inner_demon.h"

namespace xianlu::LateGameDefinitions {

namespace {

// Empty until set_tribulation_route is called; one route serves the whole process, and a later
// call replaces it.
TribulationRoute g_tribulation_route;

// Fills the wording's slots in order; a name is only ever an argument.
std::string fill_trigger_slots(std::string_view wording, const std::vector<TriggerSlot>& slots,
                               const std::string& name, const std::string& age, const std::string& cause) {
  std::vector<std::string> values;
  for (TriggerSlot s : slots) values.push_back(s == TriggerSlot::Name ? name : s == TriggerSlot::Age ? age : cause);
  // tfmt takes its arguments one by one, so each slot count needs its own case. Five is the most
  // handled: an entry with six slots would come out unfilled.
  switch (values.size()) {
    case 1: return tfmt(wording, values[0]);
    case 2: return tfmt(wording, values[0], values[1]);
    case 3: return tfmt(wording, values[0], values[1], values[2]);
    case 4: return tfmt(wording, values[0], values[1], values[2], values[3]);
    case 5: return tfmt(wording, values[0], values[1], values[2], values[3], values[4]);
    default: return std::string(wording);
  }
}

std::string demon_cause_sentence(const Json& character) {
  const std::vector<std::string> labels = source_labels(get_inner_demon_sources(character));
  // An empty cause leaves the wording to start directly with the name.
  if (labels.empty()) return "";
  std::vector<std::string> first(labels.begin(), labels.begin() + std::min<std::size_t>(3, labels.size()));
  return tfmt(DEMON_CAUSE_SENTENCE, text::join(first, "、"));
}

std::string_view lineage_wording(const Json& character) {
  std::int64_t expectation = LINEAGE_DEFAULT_EXPECTATION;
  const Json* ledger = json::find(character, "cangzhuo_ledger");
  if (ledger && ledger->is_object())
    expectation = json::get_int(*ledger, "expectation", LINEAGE_DEFAULT_EXPECTATION);
  const auto& texts = SECT_HEAVEN_LINEAGE_TEXTS();
  // 3 or less is hidden talent, 8 or more the sharp blade, 4 to 7 returned fame. The default of 6
  // puts a life without a ledger in the middle band.
  if (expectation <= 3) return texts[0];
  if (expectation >= 8) return texts[1];
  return texts[2];
}

}  // namespace

void set_tribulation_route(TribulationRoute route) { g_tribulation_route = std::move(route); }
bool has_tribulation_route() { return static_cast<bool>(g_tribulation_route); }

Json build_trigger_ending(const Json& character, std::string_view ending_type) {
  const std::string name = json::find(character, "name") ? json::get_string(character, "name") : TRIGGER_DEFAULT_NAME;
  const std::string age = RarityTable::age_to_chinese(json::get_int(character, "age"));
  const std::string type(ending_type);

  if (listed(TRIBULATION_TRIGGER_ENDING_TYPES, ending_type) && g_tribulation_route) {
    Json r = g_tribulation_route(character, ending_type);
    // A route result without a type is discarded and the search goes on below, so the caller still
    // gets a full record.
    if (r.is_object() && !json::get_string(r, "type").empty()) return r;
  }

  for (const TriggerEntry& e : trigger_catalogue()) {
    if (e.type != ending_type || e.wordings.empty()) continue;
    std::string_view wording = e.wordings.front();
    std::string cause;
    // A single wording makes no draw, so the text stream moves only for entries with a real
    // choice.
    if (e.wordings.size() > 1) {
      wording = e.wordings[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(e.wordings.size())))];
    }
    if (type == "inner_demon_death") cause = demon_cause_sentence(character);
    // Replaces the entry's one catalogue wording, so all three lineage texts must fit that entry's
    // slots.
    if (type == "sect_heaven_lineage") wording = lineage_wording(character);
    return Json{{"type", type}, {"title", std::string(e.title)},
                {"text", fill_trigger_slots(wording, e.slots, name, age, cause)}};
  }
  // Keeps the requested type, so only the title and text show that no wording was found.
  return Json{{"type", type}, {"title", TRIGGER_FALLBACK_TITLE}, {"text", tfmt(TRIGGER_FALLBACK_TEXT, name, age)}};
}

}  // namespace xianlu::LateGameDefinitions
