/*
 * Turns the opening file of the character's origin into a short run of silent cards that start a
 * life. The file is read once, filtered into a list of sentences and a set of pools, and kept in a
 * cache for the process. Each sentence is then resolved to one line, either its own or one drawn
 * from a pool that may depend on talent rank and hidden root, and that line is reworked into a
 * card. Damaged content leads to fewer or plainer cards, not to a failure.
 */
#include "flow/opening_sequence.h"

#include <array>
#include <map>

#include "core/content.h"
#include "core/format.h"
#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// A map keeps its entries in place as others are added, so the references _load hands out stay
// valid until the cache is cleared.
std::map<std::string, Json>& opening_file_cache() {
  static std::map<std::string, Json> cache;
  return cache;
}

// Both members are present from the start, so get_resolved_events can index them without a test
// even when the file could not be read.
Json empty_entry() { return Json{{"sentences", Json::array()}, {"pools", Json::object()}}; }

// The ids of the opening cards, made once.
const std::string& opening_event_id(std::int64_t index) {
  // The index must lie between 0 and SENTENCE_COUNT - 1; nothing checks it here. Index 2 gives
  // event:v19.opening.2.
  static const std::array<std::string, OpeningSequence::SENTENCE_COUNT> ids = [] {
    std::array<std::string, OpeningSequence::SENTENCE_COUNT> out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = tfmt("event:v19.opening.%d", static_cast<std::int64_t>(i));
    return out;
  }();
  return ids[static_cast<std::size_t>(index)];
}

bool is_high_rank(const std::string& rank) { return rank == "orange" || rank == "red" || rank == "pink"; }

bool usable_pool(const Json& pools, const std::string& id) {
  const Json* p = json::find(pools, id);
  return p && p->is_array();
}

// A line may come in several tellings, so a childhood does not read the same in every life:
// the line without its tellings, the drawn one in the text's place (or last).
Json told_line(const Json& own) {
  const Json* tellings = json::find(own, "text_variants");
  // A line without tellings comes back as an unchanged copy, and no random number is drawn for it.
  if (!tellings || !tellings->is_array() || tellings->empty()) return own;
  std::string told = json::loose_text(
      (*tellings)[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(tellings->size())))]);
  Json line = Json::object();
  // Copying in order keeps the text at its old position. From a text "a" with the tellings "b" and
  // "c", a roll of 1 leaves just the text "c".
  for (const auto& [key, value] : own.items()) {
    if (key == "text_variants") continue;
    if (key == "text") line[key] = std::move(told);
    else line[key] = value;
  }
  // True only when the loop met no text key, so the told string has not been moved away yet.
  if (!line.contains("text")) line["text"] = std::move(told);
  return line;
}

}  // namespace

std::string OpeningSequence::file_for_origin(std::string_view origin_id) {
  static const std::map<std::string, std::string, std::less<>> files = {
      {"clan_branch", "opening_clan_branch"}, {"hanmen", "opening_hanmen"},
      {"exile_people", "opening_exile"},      {"rural", "opening_rural"},
      {"medicine_child", "opening_medicine"}, {"daoist_disciple", "opening_daoist"},
      {"royal_orphan", "opening_royal"},      {"sect_heaven_chosen", "opening_tianjiao"},
  };
  auto it = files.find(origin_id);
  // An origin without an entry reads the clan_branch file. The origin rural gives
  // assets/data/v19/opening_rural.json.
  return "assets/data/v19/" + (it == files.end() ? std::string("opening_clan_branch") : it->second) + ".json";
}

const Json& OpeningSequence::_load(const std::string& path) {
  auto& cache = opening_file_cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // Kept before anything can fail: a broken file is not read again.
  Json& entry = cache.emplace(path, empty_entry()).first->second;
  // Each failure below returns the empty entry that is already cached, so its message is logged
  // once per path and the life simply gets no opening cards.
  JsonRead read = ContentDir::read_json(path);
  switch (read.status) {
    case ReadStatus::missing:
      logf("OpeningSequence: 缺少 %s", path);
      return entry;
    case ReadStatus::unreadable:
      logf("OpeningSequence: 无法读取 %s", path);
      return entry;
    case ReadStatus::empty:
    case ReadStatus::bad_json:
      logf("OpeningSequence: %s 解析失败", path);
      return entry;
    case ReadStatus::ok:
      break;
  }
  if (!read.value.is_object()) {
    logf("OpeningSequence: %s 解析失败", path);
    return entry;
  }
  // Members that are not objects are dropped here, so the sentences after them move up one place,
  // and with that change the index their id and default age come from.
  if (const Json* sentences = json::find(read.value, "sentences"); sentences && sentences->is_array())
    for (const Json& s : *sentences)
      if (s.is_object()) entry["sentences"].push_back(s);
  if (const Json* pools = json::find(read.value, "pools"); pools && pools->is_object())
    for (const auto& [id, list] : pools->items())
      if (list.is_array()) entry["pools"][id] = list;
  return entry;
}

Json OpeningSequence::_resolve_sentence(const Json& sentence, std::int64_t index, const Json& pools,
                                        const GameState& state) {
  const Json& own = sentence.is_object() ? sentence : json::empty_object();
  std::string pool_id = json::get_string(own, "pool");
  if (pool_id.empty()) return told_line(own);
  // The rank suffix goes on first and the hidden-root one is looked up on the result. For a pool
  // named home, a high rank with both pools present ends at home_high_cangzhuo; if only home_high
  // and home_cangzhuo exist, it stays at home_high. A suffix is added only when that pool exists.
  if (is_high_rank(state.get_talent_rank()) && usable_pool(pools, pool_id + "_high")) pool_id += "_high";
  if (usable_pool(pools, pool_id + "_cangzhuo") && state.is_tianjiao_hidden_root()) pool_id += "_cangzhuo";
  const Json* pool = json::find(pools, pool_id);
  // With nothing to draw from, the sentence stands in with its own fields. This also keeps the
  // random draw below from running over an empty pool.
  if (!pool || !pool->is_array() || pool->empty()) return own;
  const Json& drawn = (*pool)[global_rng().below(static_cast<std::uint32_t>(pool->size()))];
  if (!drawn.is_object()) return own;
  Json entry = told_line(drawn);
  // The drawn line's own year wins, then the sentence's, then the position: the third sentence,
  // index 2, gets year 3.
  if (!json::has(entry, "year")) entry["year"] = json::has(own, "year") ? own["year"] : Json(index + 1);
  return entry;
}

Json OpeningSequence::get_resolved_events(const GameState& state) {
  const Json& file = _load(file_for_origin(state.get_origin_id()));
  const Json& sentences = file["sentences"];
  const Json& pools = file["pools"];
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(static_cast<std::size_t>(SENTENCE_COUNT));
  for (std::int64_t i = 0; i < SENTENCE_COUNT; ++i) {
    // A file with fewer sentences gives fewer cards; nothing is padded.
    if (i >= static_cast<std::int64_t>(sentences.size())) break;
    Json resolved = _resolve_sentence(sentences[static_cast<std::size_t>(i)], i, pools, state);
    // A skipped sentence still uses up its index, so the cards after it keep their ids and default
    // ages: with the second one empty, the ids run opening.0, opening.2.
    if (resolved.empty()) continue;
    // The resolved line is this card's own copy: its text and effects move over.
    const auto text_at = resolved.find("text");
    const auto effects_at = resolved.find("effects");
    // These point into resolved, so it must outlive the moves below. Moving the text and effects
    // out leaves the year intact for the age.
    Json* text = text_at == resolved.end() ? nullptr : &*text_at;
    Json* effects = effects_at == resolved.end() ? nullptr : &*effects_at;
    // Built member by member: a braced list makes each member a pair first.
    Json card = Json::object();
    Json::object_t& members = card.get_ref<Json::object_t&>();
    // One place for each of the seven members added below; keep the two in step when a member is
    // added.
    members.reserve(7);
    members.emplace("id", opening_event_id(i));
    members.emplace("mode", "silent");
    members.emplace("stage", "opening");
    members.emplace("text", text && text->is_string() ? std::move(text->get_ref<std::string&>())
                                                      : json::get_string(resolved, "text"));
    members.emplace("effects", effects && effects->is_array() ? std::move(*effects) : Json::array());
    // A line told without a pool may carry no year; index 4 then gives age 5.
    members.emplace("age", json::has(resolved, "year") ? json::get_int(resolved, "year") : i + 1);
    members.emplace("advance_override", 0);
    out.push_back(std::move(card));
  }
  return out;
}

Json OpeningSequence::get_resolved_events() {
  const GameState* state = GameState::current();
  // With no current game there is no origin to read, and the answer is an empty array.
  return state ? get_resolved_events(*state) : Json::array();
}

std::int64_t OpeningSequence::get_count() {
  // The load only warms the cache; the count returned does not depend on what the file holds.
  if (const GameState* state = GameState::current()) _load(file_for_origin(state->get_origin_id()));
  return SENTENCE_COUNT;
}

// Ends the life of every reference _load returned, so none may be kept across this call.
void OpeningSequence::reset_for_tests() { opening_file_cache().clear(); }

}  // namespace xianlu
