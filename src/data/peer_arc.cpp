/*
 * Builds and edits the "peers" array inside a character record. generate_peers appends entries
 * drawn from a seeded generator, the two pivots shift one peer's bond and enmity and may flip its
 * arc between rival and confidant, and interrupt_fate ends a peer's "alive" state. Peers are
 * addressed by array position, so a stored index holds only while the array keeps its order. An
 * index that names no peer object makes these edits return false and change nothing.
 */
#include "data/peer_arc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/lookup.h"
#include "core/random.h"

namespace xianlu::peer_arc {

namespace {

Json* peer_at(Json& character, std::int64_t index) {
  if (!character.is_object()) return nullptr;
  // Looks the key up first because operator[] would insert a null "peers" into a record without
  // one. The returned pointer aims into the array, so it must not be kept across an append.
  Json* peers = json::find(character, "peers") ? &character["peers"] : nullptr;
  if (!peers || !peers->is_array() || index < 0 || index >= static_cast<std::int64_t>(peers->size())) return nullptr;
  Json& p = (*peers)[static_cast<std::size_t>(index)];
  return p.is_object() ? &p : nullptr;
}

Json& peer_rel(Json& peer) {
  // operator[] adds a null "rel" when the key is absent, and the check then replaces it, or any
  // other non-object, with a zeroed pair.
  if (!peer["rel"].is_object()) peer["rel"] = Json{{"bond", 0}, {"enmity", 0}};
  return peer["rel"];
}

}  // namespace

Json generate_peers(Json& character, int count, std::int64_t seed) {
  if (!character.is_object()) character = Json::object();
  Json& peers = character["peers"];
  if (!peers.is_array()) peers = Json::array();
  // A seed of 0 or less falls back to the fixed default, so repeated calls with the same count
  // draw the same peers. The order of draws below is part of the result: moving one changes every
  // later value for that seed.
  Rng rng(static_cast<std::uint64_t>(seed > 0 ? seed : PEER_DEFAULT_SEED));
  std::vector<std::string_view> unused(ALL_ARCS.begin(), ALL_ARCS.end());
  Json made = Json::array();
  for (int i = 0; i < count; ++i) {
    // Arcs are drawn without replacement, so the first seven peers of a call all differ; the
    // eighth starts a fresh set.
    if (unused.empty()) unused.assign(ALL_ARCS.begin(), ALL_ARCS.end());
    const std::size_t a = rng.below(static_cast<std::uint32_t>(unused.size()));
    const std::string arc(unused[a]);
    unused.erase(unused.begin() + static_cast<std::ptrdiff_t>(a));
    Json traits = Json::array();
    for (int t = 0; t < 2; ++t) {
      const std::string trait(PEER_TRAITS[rng.below(PEER_TRAITS.size())]);
      // A repeated second draw is dropped, not redrawn, leaving one or two traits.
      if (std::find(traits.begin(), traits.end(), Json(trait)) == traits.end()) traits.push_back(trait);
    }
    const std::int64_t bond = rng.range(10, 30);
    const std::int64_t enmity = rng.range(0, 20);
    Json peer{{"name", "同辈" + std::string(PEER_NAME_SUFFIXES[static_cast<std::size_t>(i) % PEER_NAME_SUFFIXES.size()])},
              {"kind", "random"},
              {"origin", ""},
              {"root", ""},
              {"personality", traits},
              {"rel", Json{{"bond", bond}, {"enmity", enmity}}},
              {"arc", arc},
              {"fate", "alive"},
              {"stage", 0},
              {"timeline", Json{{"realm_milestone", 0}}},
              {"knowledge", Json::object()}};
    // Copied into the record before the move below empties it.
    peers.push_back(peer);
    made.push_back(std::move(peer));
  }
  return made;
}

bool pivot_befriend(Json& character, std::int64_t peer_index) {
  Json* peer = peer_at(character, peer_index);
  if (!peer) return false;
  Json& rel = peer_rel(*peer);
  rel["enmity"] = std::max<std::int64_t>(0, json::get_int(rel, "enmity") - 40);
  rel["bond"] = std::min<std::int64_t>(100, json::get_int(rel, "bond") + 30);
  // Tests the enmity after the drop: a rival at 60 falls to 20 and becomes a confidant, one at 61
  // stays a rival. Bond plays no part.
  if (json::get_string(*peer, "arc") == "rival" && json::get_int(rel, "enmity") <= 20) (*peer)["arc"] = "confidant";
  return true;
}

bool pivot_break(Json& character, std::int64_t peer_index) {
  Json* peer = peer_at(character, peer_index);
  if (!peer) return false;
  Json& rel = peer_rel(*peer);
  rel["bond"] = std::max<std::int64_t>(0, json::get_int(rel, "bond") - 50);
  rel["enmity"] = std::min<std::int64_t>(100, json::get_int(rel, "enmity") + 40);
  // The reverse turn looks only at the lowered bond: a confidant at 60 lands on 10 and becomes a
  // rival, one at 61 does not.
  if (json::get_string(*peer, "arc") == "confidant" && json::get_int(rel, "bond") <= 10) (*peer)["arc"] = "rival";
  return true;
}

bool interrupt_fate(Json& character, std::int64_t peer_index, std::string_view fate) {
  Json* peer = peer_at(character, peer_index);
  // Fate changes once: after leaving "alive", later calls return false.
  if (!peer || json::get_string(*peer, "fate") != "alive") return false;
  if (fate != "died" && fate != "demonic" && fate != "retired") return false;
  (*peer)["fate"] = std::string(fate);
  return true;
}

Json get_tribute_eligible(const Json& character) {
  Json out = Json::array();
  for (const Json& p : json::array_ref(character, "peers")) {
    const std::string fate = json::get_string(p, "fate");
    // Returns copies, and skipped peers shift positions, so an index into this list is not valid
    // for the pivots.
    if (fate == "alive" || fate == "demonic") out.push_back(p);
  }
  return out;
}

}  // namespace xianlu::peer_arc
