/*
 * Serves the two-step fate cards from a cache that the first query fills from the content file. A
 * lookup narrows from origin to card set, then to stage, step and variant, and a miss on the way
 * ends in an empty object, null, false or 0. Answers can be checked by that path or, through a
 * second index, by card id alone. Pointers handed out by find_chain_event lead into the cache and
 * hold only until reset_for_tests.
 */
#include "event/road/fate_chain.h"

#include <algorithm>
#include <map>

#include "core/content.h"
#include "core/log.h"
#include "event/road/choice_shuffle.h"

namespace xianlu {

namespace {

// The three vectors run in parallel: the same index in each describes one variant. They must grow
// together, as the query methods index them all with a place clamped to the size of cards.
struct FateStep {
  std::vector<Json> cards;
  std::vector<std::int64_t> correct;
  std::vector<bool> lucky;
};
struct FateStageSteps {
  FateStep a1, a2;
};
using FateChainSet = std::map<std::string, FateStageSteps, std::less<>>;

// One correct_by_id map serves the default set and the origins' sets together. Its values are
// places after the shuffle, or -1 for a card with no right answer.
struct FateChainCache {
  bool loaded = false;
  FateChainSet default_set;
  std::map<std::string, FateChainSet, std::less<>> origins;
  std::map<std::string, std::int64_t, std::less<>> correct_by_id;
};

FateChainCache& fate_chain_cache() {
  static FateChainCache c;
  return c;
}

// The member to move out of a record the loader owns.
Json* member_of(Json& record, std::string_view key) { return const_cast<Json*>(json::find(record, key)); }

// Takes the cards out of `value`, which the parsed file no longer needs.
void fate_chain_parse_step(Json& value, FateStep& step, FateChainCache& cache) {
  // A step may be written as an array of cards or as one bare card object, which becomes a list of
  // one. Any other value, null included, leaves the step empty.
  Json list = Json::array();
  if (value.is_array())
    list = std::move(value);
  else if (value.is_object())
    list.push_back(std::move(value));
  for (Json& raw : list) {
    if (!raw.is_object()) continue;
    // The flag and the id are read here because prepare takes raw over below.
    const bool lucky = json::get_bool(raw, "lucky_pass");
    std::string id = json::get_string(raw, "id");
    choice_shuffle::PreparedCard prepared = choice_shuffle::prepare(std::move(raw));
    step.lucky.push_back(lucky);
    step.correct.push_back(prepared.correct);
    cache.correct_by_id[std::move(id)] = prepared.correct;
    step.cards.push_back(std::move(prepared.card));
  }
}

FateChainSet fate_chain_parse_set(Json& set, FateChainCache& cache) {
  FateChainSet out;
  Json* stages = set.is_object() ? member_of(set, "stages") : nullptr;
  if (!stages || !stages->is_object()) return out;
  for (auto& [stage_id, stage] : stages->items()) {
    if (!stage.is_object()) continue;
    // The entry is made even if both steps turn out empty, so the stage is then found but has no
    // variants.
    FateStageSteps& steps = out[stage_id];
    // Stands in for an absent step: being null, it parses to no cards.
    Json none;
    Json* a1 = member_of(stage, "a1");
    Json* a2 = member_of(stage, "a2");
    fate_chain_parse_step(a1 ? *a1 : none, steps.a1, cache);
    fate_chain_parse_step(a2 ? *a2 : none, steps.a2, cache);
  }
  return out;
}

const FateChainCache& fate_chain_loaded() {
  FateChainCache& cache = fate_chain_cache();
  if (cache.loaded) return cache;
  // Set first, so a failed read is logged once and leaves the cache empty for later queries.
  cache.loaded = true;
  const char* path = FateChain::CONTENT_PATH;
  JsonRead read = ContentDir::read_json(path);
  if (read.status == ReadStatus::missing) {
    logf("FateChain: 缺少 %s", path);
    return cache;
  }
  if (read.status == ReadStatus::unreadable) {
    logf("FateChain: 无法读取 %s", path);
    return cache;
  }
  if (!read.ok() || !read.value.is_object()) {
    logf("FateChain: %s 解析失败", path);
    return cache;
  }
  // The cards move out of the parsed file: it is read once and then dropped.
  Json none;
  Json* default_set = member_of(read.value, "default");
  cache.default_set = fate_chain_parse_set(default_set ? *default_set : none, cache);
  // An origin whose value is not an object gets no entry and falls back to the default set. An
  // empty object does get one, and its empty set then hides the default.
  if (Json* origins = member_of(read.value, "origins"); origins && origins->is_object())
    for (auto& [origin, set] : origins->items())
      if (set.is_object()) cache.origins[origin] = fate_chain_parse_set(set, cache);
  return cache;
}

// An origin with its own set uses it whole; a stage it lacks stays empty.
const FateStageSteps* fate_chain_stage(std::string_view origin_id, std::string_view stage_id) {
  const FateChainCache& cache = fate_chain_loaded();
  const FateChainSet* set = &cache.default_set;
  if (auto o = cache.origins.find(origin_id); o != cache.origins.end()) set = &o->second;
  auto s = set->find(stage_id);
  return s == set->end() ? nullptr : &s->second;
}

// An empty step is answered as null, like a missing or unknown one, so a caller holding a step may
// index its cards without checking.
const FateStep* fate_chain_step(std::string_view origin_id, std::string_view stage_id, std::string_view step) {
  const FateStageSteps* stage = fate_chain_stage(origin_id, stage_id);
  if (!stage) return nullptr;
  const FateStep* out = step == "a1" ? &stage->a1 : step == "a2" ? &stage->a2 : nullptr;
  return (out && !out->cards.empty()) ? out : nullptr;
}

// Needs a step with at least one card, which fate_chain_step ensures: with none, the upper bound
// would be -1, below the lower. With three cards, variant 7 gives 2 and variant -4 gives 0.
std::size_t fate_chain_clamp(const FateStep& step, std::int64_t variant) {
  const auto last = static_cast<std::int64_t>(step.cards.size()) - 1;
  return static_cast<std::size_t>(std::clamp<std::int64_t>(variant, 0, last));
}

}  // namespace

Json FateChain::get_chain_event(std::string_view origin_id, std::string_view stage_id, std::string_view step,
                                std::int64_t variant) {
  const Json* card = find_chain_event(origin_id, stage_id, step, variant);
  return card ? *card : Json::object();
}

const Json* FateChain::find_chain_event(std::string_view origin_id, std::string_view stage_id, std::string_view step,
                                        std::int64_t variant) {
  const FateStep* s = fate_chain_step(origin_id, stage_id, step);
  return s ? &s->cards[fate_chain_clamp(*s, variant)] : nullptr;
}

bool FateChain::is_correct_choice(std::string_view origin_id, std::string_view stage_id, std::string_view step,
                                  std::int64_t variant, std::int64_t choice_index) {
  const FateStep* s = fate_chain_step(origin_id, stage_id, step);
  if (!s) return false;
  // The same clamp as in find_chain_event, so an out-of-range variant is judged against the very
  // card that was served for it.
  const std::int64_t right = s->correct[fate_chain_clamp(*s, variant)];
  return right >= 0 && right == choice_index;
}

bool FateChain::is_lucky_pass(std::string_view origin_id, std::string_view stage_id, std::string_view step,
                              std::int64_t variant) {
  const FateStep* s = fate_chain_step(origin_id, stage_id, step);
  return s && s->lucky[fate_chain_clamp(*s, variant)];
}

std::int64_t FateChain::get_variant_count(std::string_view origin_id, std::string_view stage_id) {
  const FateStageSteps* stage = fate_chain_stage(origin_id, stage_id);
  if (!stage) return 0;
  // Taking the smaller count means each variant below it has a card in both steps: five "a1" cards
  // and three "a2" cards give 3.
  return static_cast<std::int64_t>(std::min(stage->a1.cards.size(), stage->a2.cards.size()));
}

std::vector<bool> FateChain::get_lucky_flags(std::string_view origin_id, std::string_view stage_id) {
  const FateStageSteps* stage = fate_chain_stage(origin_id, stage_id);
  // As long as the "a1" list, which can be longer than get_variant_count when "a2" has fewer
  // cards.
  return stage ? stage->a1.lucky : std::vector<bool>{};
}

std::int64_t FateChain::pick_presented_choice(std::string_view card_id, const Json& choices, bool want_right) {
  const FateChainCache& cache = fate_chain_loaded();
  auto it = cache.correct_by_id.find(card_id);
  const auto n = choices.is_array() ? static_cast<std::int64_t>(choices.size()) : 0;
  // This also catches empty or non-array choices: n is then 0, and the remainder below would
  // divide by zero.
  if (it == cache.correct_by_id.end() || it->second < 0 || it->second >= n) return 0;
  // The next place wraps round: with four choices and the right one at 3, the wrong pick is 0.
  // With a single choice both cases give 0, as there is no wrong one to take.
  return want_right ? it->second : (it->second + 1) % n;
}

// Frees the cards, so pointers from find_chain_event must not be used afterwards; the next query
// loads the file anew.
void FateChain::reset_for_tests() { fate_chain_cache() = FateChainCache{}; }

}  // namespace xianlu
