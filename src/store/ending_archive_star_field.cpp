// EndingArchiveStore: the star field's reading of the archived lives, kept
// beside the copy in memory from one settled life to the next.

#include "store/ending_archive_store.h"

namespace xianlu {

namespace {

// What the faction picker reads of an archived life (its score, time, realm
// and ending type), without copying the whole record.
Json star_field_entry(const Json& entry) {
  if (!entry.is_object()) return entry;
  Json out = Json::object();
  if (const Json* at = json::find(entry, "completed_at_unix")) out["completed_at_unix"] = *at;
  if (const Json* character = json::find(entry, "character")) {
    if (!character->is_object()) {
      out["character"] = *character;
    } else {
      Json& light = out["character"] = Json::object();
      if (const Json* realm = json::find(*character, "realm")) light["realm"] = *realm;
    }
  }
  if (const Json* ending = json::find(entry, "ending")) {
    if (!ending->is_object()) {
      out["ending"] = *ending;
    } else {
      Json& light = out["ending"] = Json::object();
      for (const char* key : {"type", "score"})
        if (const Json* v = json::find(*ending, key)) light[key] = *v;
    }
  }
  return out;
}

}  // namespace

Json& EndingArchiveStore::_star_lights_of(const Json& entries, bool entries_held) {
  const auto id_of = [](const Json& e) { return e.is_object() ? json::get_text(e, "id") : std::string_view(); };
  const bool kept = entries_held && _star_lights_serial == _held_serial;
  // The entries as read last time, or with one life put first since.
  std::size_t shift = 0;
  if (kept && entries.size() > 1 && !_star_light_ids.empty() && id_of(entries[0]) != _star_light_ids[0] &&
      id_of(entries[1]) == _star_light_ids[0])
    shift = 1;
  Json lights = Json::array();
  Json::array_t& out = lights.get_ref<Json::array_t&>();
  out.reserve(entries.size() + 1);
  std::vector<std::string> ids;
  ids.reserve(entries.size());
  Json::array_t& before = _star_lights.get_ref<Json::array_t&>();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string_view id = id_of(entries[i]);
    const std::size_t j = i - shift;
    if (kept && i >= shift && j < before.size() && j < _star_light_ids.size() && !id.empty() &&
        _star_light_ids[j] == id) {
      out.push_back(std::move(before[j]));
      ids.push_back(std::move(_star_light_ids[j]));
    } else {
      out.push_back(star_field_entry(entries[i]));
      ids.emplace_back(id);
    }
  }
  _star_lights = std::move(lights);
  _star_light_ids = std::move(ids);
  _star_lights_serial = entries_held ? _held_serial : 0;
  return _star_lights;
}

}  // namespace xianlu
