// An effect list read once into typed entries.

#include "state/typed_effects.h"

#include "core/text.h"

namespace xianlu {

// Sorts each effect record by its "type" text into an entry that GameState can apply without
// further key lookups. Entries keep the list's order, and fields that the matched kind doesn't use
// stay at their defaults. Each one points back at its record and may view its strings, so the list
// must not be edited while the result is in use.
TypedEffectList read_typed_effects(const Json& list) {
  TypedEffectList out;
  if (!list.is_array()) return out;
  out.reserve(list.size());
  // Each kind is read as the interpreter reads the record; an entry it would pass over is left out.
  for (const Json& effect : list) {
    if (!effect.is_object()) continue;
    const std::string_view type = json::get_text(effect, "type");
    TypedEffect e;
    e.record = &effect;
    if (type == "stat_delta") {
      e.kind = TypedEffect::Kind::stat_delta;
      e.stat = json::get_text(effect, "stat");
      // A missing delta leaves 0, and the entry is still kept.
      if (const Json* delta = json::find(effect, "delta")) e.delta = json::to_int(*delta, 0);
      e.no_mitigate = json::get_bool(effect, "no_mitigate");
    } else if (type == "tag_add") {
      e.kind = TypedEffect::Kind::tag_add;
      // Trimmed before the empty test, so a tag of spaces alone is dropped here, while tag_remove
      // would keep it.
      e.tag = text::trim(json::get_text(effect, "tag"));
      if (e.tag.empty()) continue;
      e.ladder = json::string_list(json::array_ref(effect, "ladder"));
      e.upgrade_from = json::string_list(json::array_ref(effect, "upgrade_from"));
      e.category = json::get_text(effect, "category", "suo");
      e.rarity = json::get_text(effect, "rarity");
      e.years = json::get_int(effect, "years", 0);
    } else if (type == "tag_remove") {
      e.kind = TypedEffect::Kind::tag_remove;
      e.tag = json::get_string(effect, "tag");
      if (e.tag.empty()) continue;
    } else if (type == "possession_gain") {
      e.kind = TypedEffect::Kind::possession_gain;
    } else if (type == "possession_remove") {
      e.kind = TypedEffect::Kind::possession_remove;
    } else if (type == "forced_ending") {
      e.kind = TypedEffect::Kind::forced_ending;
    } else {
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace xianlu
