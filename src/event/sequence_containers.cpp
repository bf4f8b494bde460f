/*
 * Keeps a list of containers inside the character's JSON record and moves them from pending to
 * running, then to done or aborted. create appends, activate_first starts the earliest pending
 * one, and each advance lets one beat's years pass through the run view before moving the cursor.
 * All state lives in the record, so pointers into it hold only until something changes it.
 */
#include "event/sequence_containers.h"

namespace xianlu::SequenceContainer {

namespace {

// Repairs as it reads: a character that is not an object is replaced, and a missing or mistyped
// list becomes empty, even for a mere query.
Json& containers_of(Json& character) {
  if (!character.is_object()) character = Json::object();
  Json& c = character["containers"];
  if (!c.is_array()) c = Json::array();
  return c;
}

bool is_state(const Json& c, const char* state) {
  return c.is_object() && json::get_string(c, "state") == state;
}

Json* first_running(Json& character) {
  for (auto& c : containers_of(character))
    if (is_state(c, "running")) return &c;
  return nullptr;
}

}  // namespace

Json& gs(ContainerRunView& run) { return run.get_character_ref(); }

Json create(Json& character, const std::string& id, const std::string& type, const Json& beats,
            double dilation) {
  Json c = {{"id", id},
            {"type", type},
            {"beats", beats.is_array() ? beats : Json::array()},
            {"cursor", 0},
            {"state", "pending"},
            {"pending_alerts", Json::array()},
            {"dilation", dilation}};
  containers_of(character).push_back(c);
  return c;
}

bool activate_first(Json& character) {
  for (auto& c : containers_of(character)) {
    if (is_state(c, "pending")) {
      c["state"] = "running";
      return true;
    }
  }
  return false;
}

Json current_beat(Json& character) {
  for (auto& c : containers_of(character)) {
    if (!is_state(c, "running")) continue;
    const Json& beats = json::array_ref(c, "beats");
    std::int64_t cursor = json::get_int(c, "cursor", 0);
    if (cursor >= 0 && cursor < static_cast<std::int64_t>(beats.size())) return beats[cursor];
  }
  return Json::object();
}

void advance(Json& character, ContainerRunView& run) {
  Json* c = first_running(character);
  if (!c) return;
  const std::int64_t count = static_cast<std::int64_t>(json::array_ref(*c, "beats").size());
  std::int64_t cursor = json::get_int(*c, "cursor", 0);
  if (cursor >= 0 && cursor < count) {
    const Json beat = (*c)["beats"][cursor];  // copy: advancing years may touch the record
    std::int64_t own = json::get_int(beat, "years", 0);
    // Own years 3 at dilation 0.25 give 0.75, truncated to 0 world years; the beat still passes
    // because own is above zero.
    std::int64_t world = trunc_to_int(static_cast<double>(own) * json::get_real(*c, "dilation", 1.0));
    if (world > 0 || own > 0) {
      run.advance_years(world, own);
      c = first_running(character);  // the record may have moved
      if (!c) return;
    }
  }
  // With two beats the cursor goes 0 to 1 and stays running, then 1 to 2 and is done. An empty
  // list is done on the first call.
  cursor += 1;
  (*c)["cursor"] = cursor;
  if (cursor >= count) (*c)["state"] = "done";
}

void abort(Json& character) {
  for (auto& c : containers_of(character))
    if (is_state(c, "running")) c["state"] = "aborted";
}

// Without a running container the text is dropped, not kept for later.
void queue_alert(Json& character, const std::string& text) {
  Json* c = first_running(character);
  if (!c) return;
  Json& alerts = (*c)["pending_alerts"];
  if (!alerts.is_array()) alerts = Json::array();
  alerts.push_back(text);
}

Json timeline_owner(Json& character) {
  // A current beat that is itself {} also reads as no owner.
  if (!current_beat(character).empty()) return {{"kind", "container"}, {"id", "active"}};
  return {{"kind", "none"}, {"id", ""}};
}

}  // namespace xianlu::SequenceContainer
