/*
 * Turns the JSON snapshot of a life into a DaoMarkContext and judges the mark catalogue against
 * it, giving a copy of each lit row with its evidence. The catalogue is prepared once, with
 * anchors, conditions and gates resolved, and indexes from tags and ending types to rows let a
 * judgement discard many rows cheaply. A context must be read in order: ending, identity, stats,
 * possessions and records, then tags, then signals, which count the tags. It keeps views and
 * pointers into the snapshot, so the snapshot must outlive it. The same context also feeds the
 * progress figures and the reach report, neither of which lights a mark.
 */
#include "dao_marks/dao_mark_evaluator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "core/format.h"
#include "core/text.h"
#include "dao_marks/dao_mark_catalogue.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_reach_gates.h"
#include "data/rarity_table.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_inner_demon.h"

namespace xianlu::DaoMarkEvaluator {

namespace DMD = DaoMarkDefinitions;

namespace {

bool is_end_run_only_mark(std::string_view node_id) {
  return std::find(END_RUN_ONLY_NODES.begin(), END_RUN_ONLY_NODES.end(), node_id) != END_RUN_ONLY_NODES.end();
}

// An empty answer means the counter has no display name. The evidence text then falls back to the
// raw counter name, while a progress record keeps the empty label and shows bare figures.
std::string counter_anchor_label(std::string_view counter) {
  for (const auto& [name, label] : COUNTER_ANCHOR_DISPLAY)
    if (name == counter) return std::string(label);
  return "";
}

// Any scope other than "profile", a missing one included, reads the counters of the run.
const Json& counter_anchor_counters(const Json& record, const DaoMarkContext& context) {
  return json::get_string(record, "scope") == "profile" ? *context.profile_counters : *context.dao_counters;
}

// A counter never written reads as 0, so an anchor with a minimum of 1 stays unmet by it.
std::int64_t counter_whole_value(const Json& counters, const std::string& name) {
  const Json* v = json::find(counters, name);
  return v ? json::to_int(*v, 0) : 0;
}

// The fallback is the caller's choice and matters. Judging and evidence pass 1, so an anchor
// without a number needs one count; progress passes 0, which _progress_entry takes as nothing to
// show.
std::int64_t counter_anchor_min(const Json& anchor, std::int64_t absent) {
  const Json* v = json::find(anchor, "min");
  return v && v->is_number() ? json::to_int(*v, absent) : absent;
}

// Returns a reference into `character` or to the shared empty object, never to a temporary, so
// callers may keep its address as long as `character` lives.
const Json& context_record_at(const Json& character, std::string_view key) {
  const Json* v = json::find(character, key);
  return v && v->is_object() ? *v : json::empty_object();
}

// Counts the recorded signals of the snapshot's `dao_mark_signals` under the
// axis key and the any-axis key.
void count_recorded_signals(const Json& character, std::map<std::string, std::int64_t>& counts) {
  const Json* list = json::find(character, "dao_mark_signals");
  if (!list || !list->is_array()) return;
  for (const Json& entry : *list) {
    if (!entry.is_object()) continue;
    const std::string axis = DMD::normalize_axis(json::get_string(entry, "axis"));
    if (axis.empty()) continue;
    const std::string signal = DMD::normalize_signal(axis, json::get_string(entry, "signal"));
    if (signal.empty()) continue;
    // An entry counts for at least 1: a missing or non-numeric weight gives 1, and so does a
    // weight of 0 or -3, while a weight of 2 gives 2.
    const Json* weight = json::find(entry, "weight");
    const std::int64_t amount =
        std::max<std::int64_t>(1, weight && weight->is_number() ? json::to_int_rounded(*weight, 1) : 1);
    // Each entry is added twice, so a condition can ask for a signal with or without its axis. An
    // entry of "fate" and "pursuit_survived" with weight 2 adds 2 to "*:first_chance" and 2 to
    // "fate:first_chance". The sums saturate, so huge weights cannot wrap round to a negative
    // count.
    std::int64_t& any_axis = counts["*:" + signal];
    any_axis = saturating_add(any_axis, amount);
    std::int64_t& own_axis = counts[axis + ":" + signal];
    own_axis = saturating_add(own_axis, amount);
  }
}

// Tag -> the synthetic signal rows that list it, once per listing.
const std::unordered_map<std::string_view, std::vector<std::uint8_t>, TextKeyHash, std::equal_to<>>&
synthetic_rows_by_tag() {
  // Row numbers are kept in 8 bits, so SYNTHETIC_SIGNALS may hold at most 256 rows before numbers
  // would collide.
  static const auto rows = [] {
    std::unordered_map<std::string_view, std::vector<std::uint8_t>, TextKeyHash, std::equal_to<>> out;
    for (std::size_t i = 0; i < SYNTHETIC_SIGNALS.size(); ++i)
      for (std::string_view tag : SYNTHETIC_SIGNALS[i].tags) out[tag].push_back(static_cast<std::uint8_t>(i));
    return out;
  }();
  return rows;
}

}  // namespace

Json earned_mark_of(const Json& row, std::string evidence) {
  // Copied with room for the evidence, so adding it does not move the row's members.
  Json mark = Json::object();
  if (row.is_object()) mark.get_ref<Json::object_t&>() = row.get_ref<const Json::object_t&>().copy_with_room(1);
  else mark = row;
  // Set after the copy, so it would replace an `evidence` member of the row itself; the catalogue
  // row stays untouched.
  mark["evidence"] = std::move(evidence);
  return mark;
}

// Built on the first call and shared from then on. The rows point into DMD::NODES(), which lives
// as long as the process. Positions in `rows` are the common currency of this code: openings,
// pass-over flags and lit rows all use them.
const Catalogue& catalogue() {
  static const Catalogue catalogue = [] {
    Catalogue out;
    for (const Json& row : DMD::NODES()) {
      const Json* id_value = json::find(row, "id");
      if (!id_value || !id_value->is_string()) continue;
      const std::string& id = id_value->get_ref<const std::string&>();
      if (id.empty()) continue;
      const Json* anchor = json::find(row, "counter_anchor");
      // An anchor that is no object, or an empty one, is treated as absent, so judge_row needs
      // just a null test before using the anchor fields.
      if (anchor && (!anchor->is_object() || anchor->empty())) anchor = nullptr;
      CatalogueRow& added = out.rows.emplace_back();
      added.row = &row;
      added.id = id;
      added.end_run_only = is_end_run_only_mark(id);
      added.anchor = anchor;
      // Looked up for anchored rows too: judge_row tries the anchor first and then the condition,
      // and a row without a condition line carries a null expression.
      added.condition = _mark_condition(id);
      if (anchor) {
        added.anchor_in_profile = json::get_string(*anchor, "scope") == "profile";
        added.anchor_name = json::get_string(*anchor, "name");
        added.anchor_min = counter_anchor_min(*anchor, 1);
      }
    }
    // Comparing with the last place is enough to keep duplicates out, because rows are visited in
    // rising order: a key named twice by row 7 finds 7 already at the back. Places are 16-bit,
    // which bounds the catalogue at 65536 rows.
    const auto list_place = [](auto& rows_by_key, std::string_view key, std::size_t i) {
      std::vector<std::uint16_t>& places = rows_by_key[key];
      if (places.empty() || places.back() != i) places.push_back(static_cast<std::uint16_t>(i));
    };
    for (std::size_t i = 0; i < out.rows.size(); ++i) {
      const MarkCondition& condition = out.rows[i].condition;
      if (condition.gated)
        for (std::string_view tag : condition.needed_tags) list_place(out.gated_rows_by_tag, tag, i);
      if (condition.ending_gated)
        for (std::string_view type : condition.needed_endings) list_place(out.gated_rows_by_ending, type, i);
    }
    // A key maps to a list because two different ids may be equal once trimmed; each such row is
    // then flagged by catalogue_rows_of.
    for (std::size_t i = 0; i < out.rows.size(); ++i)
      out.rows_by_id[text::trim(out.rows[i].id)].push_back(static_cast<std::uint16_t>(i));
    return out;
  }();
  return catalogue;
}

// Gives one byte per catalogue row, with separate bits for the tag gate and the ending gate. A
// life holding a tag needed by row 5 sets ROW_TAGS_OPEN in byte 5, and a matching ending type adds
// ROW_ENDING_OPEN. An ungated row is listed in neither index and stays 0, so a 0 means closed only
// for a row that has a gate.
std::vector<unsigned char> row_openings(const DaoMarkContext& context) {
  const Catalogue& catalogue = DaoMarkEvaluator::catalogue();
  std::vector<unsigned char> open(catalogue.rows.size(), 0);
  for (const std::string_view tag : context.tags)
    if (const auto it = catalogue.gated_rows_by_tag.find(tag); it != catalogue.gated_rows_by_tag.end())
      for (const std::uint16_t place : it->second) open[place] |= ROW_TAGS_OPEN;
  // Without an ending type, as in the middle of a run, the ending bit stays clear on every row.
  if (!context.ending_type.empty())
    if (const auto it = catalogue.gated_rows_by_ending.find(context.ending_type);
        it != catalogue.gated_rows_by_ending.end())
      for (const std::uint16_t place : it->second) open[place] |= ROW_ENDING_OPEN;
  return open;
}

// The result follows catalogue order. `lit` is optional and receives the place and evidence of the
// same rows, for callers that want positions instead of whole records.
Json judge_catalogue_rows(const DaoMarkContext& context, bool mid_run, std::span<const unsigned char> passed_over,
                          LitRows* lit) {
  const Catalogue& catalogue = DaoMarkEvaluator::catalogue();
  const std::vector<unsigned char> open = row_openings(context);
  Json out = Json::array();
  std::string evidence;
  for (std::size_t i = 0; i < catalogue.rows.size(); ++i) {
    if (mid_run && catalogue.rows[i].end_run_only) continue;
    // The flags may be shorter than the catalogue: rows past their end are judged as usual, so an
    // empty span passes over nothing.
    if (i < passed_over.size() && passed_over[i]) continue;
    if (!judge_catalogue_row(catalogue.rows[i], open[i], context, evidence)) continue;
    // Must come before the push below, which moves the evidence away.
    if (lit) lit->emplace_back(static_cast<std::uint16_t>(i), evidence);
    // The moved-from string is used again for the next row; that works because judge_row assigns
    // it afresh whenever it returns true.
    out.push_back(earned_mark_of(*catalogue.rows[i].row, std::move(evidence)));
  }
  return out;
}

// The anchor is tried first and is enough alone: with a minimum of 3, a counter at 3 lights the
// mark and one at 2 falls through to the condition. When both would hold, the evidence is
// therefore the counter line. `evidence` is left as it was when the result is false.
bool judge_row(const CatalogueRow& row, bool open, const DaoMarkContext& context, std::string& evidence) {
  if (row.anchor && counter_whole_value(row.anchor_in_profile ? *context.profile_counters : *context.dao_counters,
                                        row.anchor_name) >= row.anchor_min) {
    evidence = _counter_anchor_evidence(*row.anchor, context);
    return true;
  }
  // Ordered from cheap to costly. The gate and the origin can only rule a row out; the full
  // condition still has to hold. `open` is ignored for an ungated row, and the origin answer is
  // remembered in the context, so rows sharing an origin do not work it out again.
  if ((!row.condition.gated || open) &&
      (row.condition.origin_slot == NO_ORIGIN_SLOT || _origin_answer_at(row.condition.origin_slot, context)) &&
      _mark_condition_met(row.condition, context)) {
    evidence = _evidence_for(row.id, context);
    return true;
  }
  return false;
}

namespace context_parts {

// Text tags are viewed where they stand in the snapshot. Other values have no text to view, so
// their text is stored in `loose_tags`, a container that grows at the front without moving its
// elements. Both must stay in place while the views are used.
void read_tags(DaoMarkContext& context, const Json& snapshot) {
  context.tags.clear();
  context.tag_set.clear();
  context.loose_tags.clear();
  context.shentong_tags.clear();
  // Tags, in order, empty ones dropped.
  if (const Json* tags = json::find(snapshot, "tags"); tags && tags->is_array()) {
    context.tags.reserve(tags->size());
    context.tag_set.reserve(tags->size());
    for (const Json& t : *tags) {
      std::string_view tag;
      if (t.is_string()) tag = t.get_ref<const std::string&>();
      else tag = context.loose_tags.emplace_front(json::loose_text(t));
      if (tag.empty()) continue;
      context.tag_set.insert(tag);
      // `tags` keeps order and repeats, while `tag_set` answers membership.
      context.tags.push_back(tag);
    }
  }
  read_shentong_tags(context);
}

// Owned copies, free of the snapshot's lifetime. The reading rule must stay the same here, in
// read_tags and in tags_read_as: other values through loose_text, empty results dropped.
std::vector<std::string> tag_texts(const Json& snapshot) {
  std::vector<std::string> out;
  if (const Json* tags = json::find(snapshot, "tags"); tags && tags->is_array()) {
    out.reserve(tags->size());
    for (const Json& t : *tags) {
      std::string text = t.is_string() ? t.get_ref<const std::string&>() : json::loose_text(t);
      if (!text.empty()) out.push_back(std::move(text));
    }
  }
  return out;
}

// Tells whether the snapshot would still yield exactly `texts`, without building a second list.
// Against {"a", "b"}, the tags ["a", "", "b"] match because the empty one is skipped; ["a"] fails
// at the final length test, and ["a", "b", "c"] fails when `at` has reached the end.
bool tags_read_as(const Json& snapshot, const std::vector<std::string>& texts) {
  const Json* tags = json::find(snapshot, "tags");
  if (!tags || !tags->is_array()) return texts.empty();
  std::size_t at = 0;
  // Lives outside the loop so its storage is reused, and because `text` is a reference that may be
  // bound to it.
  std::string loose;
  for (const Json& t : *tags) {
    if (!t.is_string()) loose = json::loose_text(t);
    const std::string& text = t.is_string() ? t.get_ref<const std::string&>() : loose;
    if (text.empty()) continue;
    if (at == texts.size() || texts[at] != text) return false;
    ++at;
  }
  return at == texts.size();
}

// The context then views the strings in `texts`, so that vector must outlive it and stay
// unchanged. Signals are not recounted here, although they depend on `tag_set`; a changed tag list
// needs read_signals afterwards.
void read_tag_texts(DaoMarkContext& context, const std::vector<std::string>& texts) {
  context.tags.assign(texts.begin(), texts.end());
  context.tag_set.clear();
  context.tag_set.reserve(texts.size());
  for (const std::string_view tag : context.tags) context.tag_set.insert(tag);
  // Dropped only once `tags` and `tag_set` have been refilled, since their former views could
  // point into it.
  context.loose_tags.clear();
  read_shentong_tags(context);
}

void read_shentong_tags(DaoMarkContext& context) {
  context.shentong_tags.clear();
  const auto& names = DMD::shentong_tag_set();
  for (const std::string_view tag : context.tags)
    if (names.contains(tag)) context.shentong_tags.emplace_back(tag);
}

// Needs `tag_set` filled first, or the synthetic part counts nothing.
void read_signals(DaoMarkContext& context, const Json& snapshot) {
  context.recorded_signals.clear();
  count_recorded_signals(snapshot, context.recorded_signals);
  // The recorded counts are kept apart from the total, so what the life recorded can still be told
  // from what its tags imply.
  context.signals = context.recorded_signals;
  // Each row counts its listed tags the life holds: the held tags are walked
  // once against the rows that list them.
  std::array<std::int64_t, SYNTHETIC_SIGNALS.size()> held_by_row{};
  const auto& synthetic_rows = synthetic_rows_by_tag();
  for (const std::string_view tag : context.tag_set)
    if (const auto it = synthetic_rows.find(tag); it != synthetic_rows.end())
      for (const std::uint8_t row : it->second) ++held_by_row[row];
  for (std::size_t i = 0; i < SYNTHETIC_SIGNALS.size(); ++i) {
    const SyntheticSignal& row = SYNTHETIC_SIGNALS[i];
    const std::int64_t held = held_by_row[i];
    // Skipping zero keeps operator[] from creating empty entries. If a row lists three tags and
    // the life holds two, 2 is added; with 1 already recorded under that key the signal stands at
    // 3. Just the row's own axis key is raised, whereas a recorded signal also raises an any-axis
    // key.
    if (held > 0) {
      std::string key(row.axis);
      key += ':';
      key += row.signal;
      context.signals[key] = saturating_add(context.signals[key], held);
    }
  }
}

// Lets a caller know whether gaining or losing this tag can change the synthetic counts.
bool counts_toward_signals(std::string_view tag) { return synthetic_rows_by_tag().contains(tag); }

void read_ending(DaoMarkContext& context) {
  context.ending_type = json::get_string(*context.ending, "type");
  context.base_ending_type = json::get_string(*context.ending, "base_type");
  // An ending without a base type is its own base, so conditions on the base ending also work for
  // plain endings.
  if (context.base_ending_type.empty()) context.base_ending_type = context.ending_type;
  context.ending_title = json::get_string(*context.ending, "title");
}

// Clears the remembered origin answers at the end, because an answer kept from an earlier origin
// would be wrong for the new one.
void read_identity(DaoMarkContext& context, const Json& snapshot) {
  context.terminal_state = json::get_string(snapshot, "terminal_state", "inactive");
  context.realm = json::get_int(snapshot, "realm", 0);
  context.origin_id = json::get_string(snapshot, "origin_id");
  context.origin_tag = json::get_string(snapshot, "origin_tag");
  context.talent_id = json::get_string(snapshot, "talent_id");
  context.talent_tag = json::get_string(snapshot, "talent_tag");
  context.name = json::get_string(snapshot, "name");
  context.talent_root = context_record_at(snapshot, "talent_root");
  context.prelude_relic_triggered = _any_prelude_relic_triggered(snapshot);
  context.past_lives_star_faction = json::get_string(snapshot, "past_lives_star_faction");
  // The origin recognisers' answers read the origin just read.
  context.origin_answers.fill(0);
}

void read_stats(DaoMarkContext& context, const Json& snapshot) {
  const Json& stats = context_record_at(snapshot, "stats");
  read_stat_values(context, json::find(stats, "inner_demon"), json::find(stats, "fortune"));
}

// Split from read_stats so the two values can be refreshed without a whole stats record. Null
// stands for a missing stat and reads as 0.
void read_stat_values(DaoMarkContext& context, const Json* inner_demon, const Json* fortune) {
  context.inner_demon = inner_demon ? json::to_int(*inner_demon, 0) : 0;
  context.fortune = fortune ? json::to_int(*fortune, 0) : 0;
}

void read_possessions(DaoMarkContext& context, const Json& snapshot) {
  // -1 marks that nothing was held, which is distinct from holding something of a low rank.
  context.max_possession_rank = -1;
  context.max_skill_rank = -1;
  if (const Json* possessions = json::find(snapshot, "possessions"); possessions && possessions->is_array()) {
    for (const Json& p : *possessions) {
      if (!p.is_object()) continue;
      const Json* rarity = json::find(p, "rarity");
      // A missing or non-text rarity is ranked as "white". A skill raises both maxima, any other
      // possession just the general one.
      const std::int64_t rank =
          RarityTable::rarity_rank(rarity && rarity->is_string() ? rarity->get_ref<const std::string&>() : "white");
      context.max_possession_rank = std::max(context.max_possession_rank, rank);
      // A content type that is no text never reads as "skills".
      if (json::get_text(p, "content_type") == "skills")
        context.max_skill_rank = std::max(context.max_skill_rank, rank);
    }
  }
}

// The four ledgers are kept as pointers into the snapshot, or to the shared empty object when
// missing, so they can be read without null tests. Chain flags are copied, and entries that are
// not text are dropped.
void read_records(DaoMarkContext& context, const Json& snapshot) {
  context.dao_counters = &context_record_at(snapshot, "dao_counters");
  context.profile_counters = &context_record_at(snapshot, "profile_counters");
  context.resolve_ledger = &context_record_at(snapshot, "resolve_ledger");
  context.incense_ledger = &context_record_at(snapshot, "incense_ledger");
  context.chain_flags.clear();
  if (const Json* flags = json::find(snapshot, "chain_flags"); flags && flags->is_array())
    for (const Json& f : *flags)
      if (f.is_string()) context.chain_flags.push_back(f.get<std::string>());
}

// Sets the two pointers first because read_ending works through `context.ending`. Tags,
// divine-ability tags and signals are left empty; the caller has to read them before judging.
DaoMarkContext context_but_tags(const Json& snapshot, const Json& ending) {
  DaoMarkContext context;
  context.character = &snapshot;
  context.ending = ending.is_object() ? &ending : &json::empty_object();
  read_ending(context);
  read_identity(context, snapshot);
  read_stats(context, snapshot);
  read_possessions(context, snapshot);
  read_records(context, snapshot);
  return context;
}

}  // namespace context_parts

DaoMarkContext _build_context(const Json& character, const Json& ending) {
  // A character that is no object is judged as an empty record, so each reader below falls back to
  // its defaults.
  const Json& snapshot = character.is_object() ? character : json::empty_object();
  DaoMarkContext context = context_parts::context_but_tags(snapshot, ending);
  context_parts::read_tags(context, snapshot);
  context_parts::read_signals(context, snapshot);
  return context;
}

}  // namespace xianlu::DaoMarkEvaluator

namespace xianlu {

Json DaoMarkContext::explicit_dimensions() const {
  return DaoMarkEvaluator::context_record_at(*character, "ascension_dimensions");
}

// Dimensions stored on the character take precedence; the ascension report is built just when that
// record is missing or empty. Nothing is cached, so each call may build the report again.
Json DaoMarkContext::dimensions() const {
  Json own = explicit_dimensions();
  if (!own.empty()) return own;
  return json::get_object(LateGameDefinitions::build_ascension_report(*character), "dimensions");
}

std::string DaoMarkContext::ascension_state() const {
  return json::get_string(LateGameDefinitions::build_ascension_report(*character), "state");
}

std::vector<std::string> DaoMarkContext::inner_demon_sources() const {
  return LateGameDefinitions::get_inner_demon_sources(*character);
}

}  // namespace xianlu

namespace xianlu::DaoMarkEvaluator {

Json evaluate(const Json& character, const Json& ending) {
  const DaoMarkContext context = _build_context(character, ending);
  return judge_catalogue_rows(context, false);
}

// Judged with an empty ending, and rows reserved for the end of a run are left out.
Json evaluate_mid_run(const Json& character) {
  const DaoMarkContext context = _build_context(character, Json::object());
  return judge_catalogue_rows(context, true);
}

Json evaluate_mid_run(const Json& character, const Json& profile_counters) {
  return evaluate_mid_run(character, profile_counters, {});
}

Json evaluate_mid_run(const Json& character, const Json& profile_counters, std::span<const unsigned char> passed_over) {
  DaoMarkContext context = _build_context(character, Json::object());
  // Replaces the snapshot's own profile counters after the build and before any row is judged. A
  // value that is no object becomes an empty record; the snapshot's counters are not used as a
  // fallback.
  context.profile_counters = profile_counters.is_object() ? &profile_counters : &json::empty_object();
  return judge_catalogue_rows(context, true, passed_over);
}

// Turns mark ids into flags by catalogue position, the form `passed_over` expects. Ids not in the
// catalogue are ignored, and the text is compared as given with trimmed keys.
std::vector<unsigned char> catalogue_rows_of(const std::vector<std::string>& ids) {
  const Catalogue& catalogue = DaoMarkEvaluator::catalogue();
  std::vector<unsigned char> flags(catalogue.rows.size(), 0);
  for (const std::string& id : ids)
    if (const auto it = catalogue.rows_by_id.find(id); it != catalogue.rows_by_id.end())
      for (const std::uint16_t place : it->second) flags[place] = 1;
  return flags;
}

// Shows the true count, not capped at the threshold: 5 against a minimum of 3 reads ×5 with
// threshold 3. The fallback minimum of 1 must equal the one used in catalogue(), or the text would
// name a threshold other than the one judged.
std::string _counter_anchor_evidence(const Json& anchor, const DaoMarkContext& context) {
  const std::string name = json::get_string(anchor, "name");
  std::string label = counter_anchor_label(name);
  if (label.empty()) label = name;
  return tfmt("账目：%s ×%d（门槛 %d）", label, counter_whole_value(counter_anchor_counters(anchor, context), name),
              counter_anchor_min(anchor, 1));
}

// A row's own progress record wins; otherwise one of the same shape is made from its counter
// anchor, so _progress_entry handles both alike. A row with neither gives an empty object.
Json _progress_spec_of(const Json& row) {
  const Json* progress = json::find(row, "progress_spec");
  if (progress && progress->is_object() && !progress->empty()) return *progress;
  const Json* anchor = json::find(row, "counter_anchor");
  if (!anchor || !anchor->is_object() || anchor->empty()) return Json::object();
  const std::string name = json::get_string(*anchor, "name");
  return Json{{"kind", "counter"},
              {"scope", json::get_string(*anchor, "scope", "run")},
              {"name", name},
              {"min", counter_anchor_min(*anchor, 0)},
              {"label", counter_anchor_label(name)}};
}

Json _progress_entry(const Json& progress, const DaoMarkContext& context) {
  if (!progress.is_object() || progress.empty()) return Json::object();
  const std::int64_t target = counter_anchor_min(progress, 0);
  // Without a positive target there is nothing to measure against, so the mark gets no entry.
  if (target <= 0) return Json::object();
  std::int64_t current = 0;
  if (json::get_string(progress, "kind") == "tag_count") {
    const auto list = resolve_progress_tag_source(json::get_string(progress, "source"));
    // An unknown or empty source yields no entry, rather than a misleading zero out of the target.
    if (list.empty()) return Json::object();
    current = _count_tags(context, list);
  } else {
    current = counter_whole_value(counter_anchor_counters(progress, context), json::get_string(progress, "name"));
  }
  // Keeps the display within its bounds: for a target of 5, a counter at 7 shows 5/5 and one at -2
  // shows 0/5.
  current = std::clamp<std::int64_t>(current, 0, target);
  const std::string label = json::get_string(progress, "label");
  const std::string shown = label.empty() ? tfmt("%d/%d", current, target) : tfmt("%s %d/%d", label, current, target);
  return Json{{"current", current}, {"target", target}, {"label", label}, {"text", shown}};
}

// Keyed by mark id; marks that have no usable progress record are simply absent from the result.
Json build_mark_progress(const Json& character) {
  const DaoMarkContext context = _build_context(character, Json::object());
  Json out = Json::object();
  for (const Json& row : DMD::NODES()) {
    const std::string id = json::get_string(row, "id");
    if (id.empty()) continue;
    Json entry = _progress_entry(_progress_spec_of(row), context);
    if (!entry.empty()) out[id] = std::move(entry);
  }
  return out;
}

std::span<const std::string_view> resolve_progress_tag_source(std::string_view source) {
  static constexpr std::array<std::string_view, 6> sources = {
      "CLAN_BRANCH_ANCESTRAL_PATH_TAGS", "DAOIST_SCRIPTURE_PATH_TAGS",        "EXILE_RUST_TOKEN_PATH_TAGS",
      "HANMEN_LAMP_PATH_TAGS",           "SECT_HEAVEN_CHOSEN_PATH_LIVE_TAGS", "KARMA_ECHO_SETTLED_TAGS"};
  // Progress may name just these lists, even though find_named_list knows others. A new source has
  // to be added to the array above and be known to that lookup; otherwise the span is empty and
  // the progress entry vanishes.
  if (std::find(sources.begin(), sources.end(), source) == sources.end()) return {};
  const auto* list = find_named_list(source);
  return list ? *list : std::span<const std::string_view>{};
}

// One triggered relic among the per-relic states is enough. The single flag on the character is
// read when none of them is triggered or the states are missing.
bool _any_prelude_relic_triggered(const Json& character) {
  if (const Json* states = json::find(character, "prelude_relic_states"); states && states->is_object())
    for (const auto& [id, state] : states->items())
      if (state.is_object() && json::get_bool(state, "triggered", false)) return true;
  return json::get_bool(character, "prelude_relic_triggered", false);
}

// An empty span tells _resolved_fail_specs that the name is no pool and should be taken as a tag
// itself.
std::span<const std::string_view> resolve_fail_tag_pool(std::string_view name) {
  if (name == "DAOIST_INCENSE_KARMA_TAGS") return DMD::DAOIST_INCENSE_KARMA_TAGS;
  if (name == "DAOIST_GHOST_DEBT_TAGS") return DMD::DAOIST_GHOST_DEBT_TAGS;
  return {};
}

Json _resolved_fail_specs() {
  // The rules are constants, so the expanded form is built once.
  static const Json rules = [] {
    Json out = Json::object();
    for (const DaoMarkReachGates::FailRule& rule : DaoMarkReachGates::NODE_FAIL_RULES) {
      Json tags = Json::array();
      for (std::string_view entry : rule.tags) {
        if (entry.empty()) continue;
        // An entry may be a tag or the name of a pool. A pool name is replaced in place by its
        // members, so the finished list holds plain tags and the reach check needs no knowledge of
        // pools.
        const auto pool = resolve_fail_tag_pool(entry);
        if (pool.empty()) tags.push_back(std::string(entry));
        else
          for (std::string_view tag : pool) tags.push_back(std::string(tag));
      }
      // Assignment by mark id means that if two rules named the same mark, the later would replace
      // the earlier, not merge with it.
      out[std::string(rule.node_id)] = Json{{"tags", tags}, {"inner_demon_above", rule.inner_demon_above}};
    }
    return out;
  }();
  return rules;
}

Json build_mark_reach(const Json& character) {
  const DaoMarkContext context = _build_context(character, Json::object());
  return DaoMarkReachGates::evaluate_reach(context, _resolved_fail_specs());
}

// Reach is worked out for the whole catalogue before filtering, and both steps use the same
// context, so what is revealed rests on the same reading of the life as the reach itself.
Json build_mark_reach_revealed(const Json& character, std::int64_t reveal_count) {
  const DaoMarkContext context = _build_context(character, Json::object());
  return DaoMarkReachGates::filter_revealed(DaoMarkReachGates::evaluate_reach(context, _resolved_fail_specs()),
                                            context, reveal_count);
}

}  // namespace xianlu::DaoMarkEvaluator
