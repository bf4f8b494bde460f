#include "event/road/first_whispers.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "core/content.h"
#include "core/log.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// A "stat_first" trigger, read once from the table: every settled card asks.
struct StatWhisperTrigger {
  std::string stat;
  std::string direction;
  std::string id;
  bool spent = false;
};

struct KindWhisperTrigger {
  std::string kind;
  std::string id;
  bool spent = false;
};

struct WhisperTableCache {
  bool loaded = false;
  std::vector<Json> entries;
  // Every entry's id as get_string reads it ("" when missing): the profile's
  // normaliser asks about each shown whisper.
  std::unordered_set<std::string> ids;
  std::vector<StatWhisperTrigger> stat_triggers;  // in table order
  // The "kind_first" triggers in table order.
  std::vector<KindWhisperTrigger> kind_triggers;
  // A stat of STAT_NAMES and a direction (0 up, 1 down) -> its triggers'
  // places in stat_triggers, in table order: a stat moves on most cards.
  std::array<std::array<std::vector<std::size_t>, 2>, GameState::STAT_NAMES.size()> triggers_by_place;
  // The same for a stat key that is none of STAT_NAMES, by name.
  std::unordered_map<std::string_view, std::array<std::vector<std::size_t>, 2>> triggers_by_other;
  // Views of ids the cache itself or a literal holds: a stat moves on most
  // cards and queues the same few ids again.
  std::vector<std::string_view> pending;
  bool opening_blocked = true;
  // A trigger (and the mood whisper) is spent for the rest of the life once
  // the profile was found to hold its whisper: the list of shown whispers only
  // grows, so queueing it again would only have it dropped unshown from the
  // queue's front.
  bool demon_mood_spent = false;
};

// At namespace scope, so the reads on every card need no guard of a local
// static; nothing reads it before main.
WhisperTableCache g_whisper_cache;

WhisperTableCache& whisper_cache() { return g_whisper_cache; }

WhisperTableCache& whisper_loaded() {
  WhisperTableCache& cache = whisper_cache();
  if (cache.loaded) return cache;
  cache.loaded = true;
  JsonRead read = ContentDir::read_json(FirstWhispers::CONTENT_PATH);
  if (read.status == ReadStatus::missing) {
    logf("FirstWhispers: 低语表缺失 %s", FirstWhispers::CONTENT_PATH);
    return cache;
  }
  if (!read.ok() || !read.value.is_array()) {
    log_line("FirstWhispers: 低语表非法（顶层须为数组）");
    return cache;
  }
  for (const Json& e : read.value)
    if (e.is_object()) cache.entries.push_back(e);
  for (const Json& e : cache.entries) {
    cache.ids.insert(json::get_string(e, "id"));
    const Json& trigger = json::object_ref(e, "trigger");
    if (json::get_string(trigger, "type") == "kind_first")
      cache.kind_triggers.push_back({json::get_string(trigger, "kind"), json::get_string(e, "id")});
    if (json::get_text(trigger, "type") != "stat_first") continue;
    cache.stat_triggers.push_back(
        {json::get_string(trigger, "stat"), json::get_string(trigger, "direction", "up"), json::get_string(e, "id")});
  }
  for (std::size_t i = 0; i < cache.stat_triggers.size(); ++i) {
    const StatWhisperTrigger& t = cache.stat_triggers[i];
    // Any direction but "down" is never matched: such a trigger is left out.
    if (t.direction != "up" && t.direction != "down") continue;
    const std::size_t down = t.direction == "down" ? 1 : 0;
    const int place = GameState::stat_place(t.stat);
    if (place >= 0) cache.triggers_by_place[static_cast<std::size_t>(place)][down].push_back(i);
    else cache.triggers_by_other[t.stat][down].push_back(i);
  }
  return cache;
}

void whisper_queue_id(std::string_view id) {
  std::vector<std::string_view>& pending = whisper_cache().pending;
  if (id.empty() || std::find(pending.begin(), pending.end(), id) != pending.end()) return;
  pending.push_back(id);
}

}  // namespace

FirstWhispers& FirstWhispers::shared() {
  static FirstWhispers one;
  return one;
}

bool FirstWhispers::has_id(const std::string& id) const { return has_whisper_id(id); }

void FirstWhispers::on_begin_run() {
  WhisperTableCache& cache = whisper_cache();
  cache.pending.clear();
  cache.opening_blocked = true;
  for (StatWhisperTrigger& t : cache.stat_triggers) t.spent = false;
  for (KindWhisperTrigger& t : cache.kind_triggers) t.spent = false;
  cache.demon_mood_spent = false;
}

void FirstWhispers::note_already_shown(std::string_view id) {
  WhisperTableCache& cache = whisper_loaded();
  for (StatWhisperTrigger& t : cache.stat_triggers)
    if (t.id == id) t.spent = true;
  for (KindWhisperTrigger& t : cache.kind_triggers)
    if (t.id == id) t.spent = true;
  if (id == DEMON_MOOD_ID) cache.demon_mood_spent = true;
}

void FirstWhispers::set_opening_done() { whisper_cache().opening_blocked = false; }

bool FirstWhispers::is_opening_blocked() { return whisper_cache().opening_blocked; }

void FirstWhispers::on_stats_touched(const Json& stat_changes) {
  if (is_opening_blocked() || !stat_changes.is_object()) return;
  const WhisperTableCache& cache = whisper_loaded();
  for (const auto& [stat, delta] : stat_changes.get_ref<const Json::object_t&>()) {
    const std::int64_t whole = json::to_int(delta);
    if (whole == 0) continue;
    const std::size_t down = whole > 0 ? 0 : 1;
    const std::vector<std::size_t>* triggers = nullptr;
    if (const int place = GameState::stat_place(stat); place >= 0) {
      triggers = &cache.triggers_by_place[static_cast<std::size_t>(place)][down];
    } else if (const auto other = cache.triggers_by_other.find(std::string_view(stat));
               other != cache.triggers_by_other.end()) {
      triggers = &other->second[down];
    }
    if (!triggers) continue;
    for (std::size_t i : *triggers)
      if (!cache.stat_triggers[i].spent) whisper_queue_id(cache.stat_triggers[i].id);
  }
}

void FirstWhispers::on_kind(std::string_view kind_id) {
  for (const KindWhisperTrigger& t : whisper_loaded().kind_triggers)
    if (!t.spent && t.kind == kind_id) whisper_queue_id(t.id);
}

void FirstWhispers::maybe_enqueue_mood(std::int64_t inner_demon, bool trial_fired_this_realm) {
  if (is_opening_blocked() || trial_fired_this_realm || inner_demon < DEMON_MOOD_MIN) return;
  if (whisper_cache().demon_mood_spent) return;
  whisper_queue_id(DEMON_MOOD_ID);
}

void FirstWhispers::drain_into(Json& queue) {
  if (!queue.is_array()) queue = Json::array();
  std::vector<std::string_view>& pending = whisper_cache().pending;
  // Most beats queue no whisper.
  if (pending.empty()) return;
  Json::array_t& held = queue.get_ref<Json::array_t&>();
  for (std::string_view id : pending) {
    const bool queued = std::any_of(held.begin(), held.end(), [id](const Json& entry) {
      return entry.is_string() && entry.get_ref<const std::string&>() == id;
    });
    if (id.empty() || queued) continue;
    held.emplace_back(std::string(id));
  }
  pending.clear();
}

Json FirstWhispers::build_event(std::string_view id) {
  for (const Json& e : whisper_loaded().entries) {
    if (json::get_text(e, "id") != id) continue;
    Json event{{"id", json::get_string(e, "id")},
               {"title", json::get_string(e, "title", "低语")},
               {"mode", "silent"},
               {"text", json::get_string(e, "tone")},
               {"advance_override", 0},
               {"effects", Json::array()},
               {"_v19_note", json::get_string(e, "note")}};
    // The highest realm its words are true in, where they tell of the first steps.
    if (json::has(e, "max_realm")) event["max_realm"] = json::get_int(e, "max_realm", -1);
    // Words of a life with no sect, false once it has joined one.
    if (json::get_bool(e, "while_loose")) event["while_loose"] = true;
    return event;
  }
  return Json::object();
}

std::vector<std::string> FirstWhispers::all_ids() {
  std::vector<std::string> out;
  for (const Json& e : whisper_loaded().entries) out.push_back(json::get_string(e, "id"));
  return out;
}

bool FirstWhispers::has_whisper_id(std::string_view id) {
  const std::unordered_set<std::string>& ids = whisper_loaded().ids;
  return ids.find(std::string(id)) != ids.end();
}

std::vector<std::string> FirstWhispers::pending() {
  const std::vector<std::string_view>& pending = whisper_cache().pending;
  return std::vector<std::string>(pending.begin(), pending.end());
}

void FirstWhispers::reset_for_tests() { whisper_cache() = WhisperTableCache{}; }

}  // namespace xianlu
