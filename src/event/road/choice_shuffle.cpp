/*
 * Turns a raw quiz card into the one that is served: its choices are filtered and stripped of
 * their marks, then permuted by pseudo-random steps seeded from the id. The right answer is
 * carried through both stages as an index, -1 for none. No state is kept between calls, so the
 * same id and choice count give the same order.
 */
#include "event/road/choice_shuffle.h"

#include <vector>

namespace xianlu::choice_shuffle {

namespace {
constexpr std::uint32_t FNV_OFFSET = 2166136261u;
constexpr std::uint32_t FNV_PRIME = 16777619u;
}  // namespace

std::uint32_t seed_of(std::string_view id) {
  std::uint32_t s = FNV_OFFSET;
  for (unsigned char byte : id) s = (s ^ byte) * FNV_PRIME;
  return s;
}

std::uint32_t xorshift32(std::uint32_t x) {
  if (x == 0) x = FNV_OFFSET;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return x;
}

std::int64_t shuffle(std::string_view id, Json& choices, std::int64_t correct) {
  if (!choices.is_array()) return correct;
  const std::size_t n = choices.size();
  if (n < 2 || correct < 0 || correct >= static_cast<std::int64_t>(n)) return correct;
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::uint32_t s = seed_of(id);
  // Fisher-Yates from the back: each step draws a place in 0..i, so a choice may also stay where
  // it is.
  for (std::size_t i = n - 1; i >= 1; --i) {
    s = xorshift32(s);
    std::swap(order[i], order[s % (i + 1)]);
  }
  Json out = Json::array();
  std::int64_t moved = correct;
  for (std::size_t k = 0; k < n; ++k) {
    out.push_back(std::move(choices[order[k]]));
    if (static_cast<std::int64_t>(order[k]) == correct) moved = static_cast<std::int64_t>(k);
  }
  choices = std::move(out);
  return moved;
}

PreparedCard prepare(Json raw) {
  PreparedCard out;
  Json kept = Json::array();
  if (Json* choices = const_cast<Json*>(json::find(raw, "choices")); choices && choices->is_array()) {
    for (Json& c : *choices) {
      if (!c.is_object()) continue;
      // Counted among the kept choices, since non-objects drop out: a string, a plain object and
      // then a marked object give 1, not 2.
      if (out.correct < 0 && json::get_bool(c, "correct")) out.correct = static_cast<std::int64_t>(kept.size());
      c.erase("correct");
      kept.push_back(std::move(c));
    }
  }
  out.correct = shuffle(json::get_string(raw, "id"), kept, out.correct);
  out.card = std::move(raw);
  out.card["choices"] = std::move(kept);
  return out;
}

}  // namespace xianlu::choice_shuffle
