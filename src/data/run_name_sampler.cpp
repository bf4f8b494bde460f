#include "data/run_name_sampler.h"

#include <array>
#include <numeric>
#include <string>

#include "core/hash.h"
#include "core/random.h"

namespace xianlu::RunNameSampler {

namespace {
const NameRunView* g_view = nullptr;

// The places a life keeps of a list of n under `key`, drawn from its salt.
std::vector<std::size_t> draw_indices(std::size_t n, std::string_view key, std::uint32_t salt) {
  Rng rng(static_cast<std::uint64_t>(stable_hash(key) ^ salt));
  std::size_t keep = retained_count(n);
  std::vector<std::size_t> idx(n);
  std::iota(idx.begin(), idx.end(), std::size_t{0});
  // Partial Fisher-Yates: only the kept prefix is shuffled.
  for (std::size_t i = 0; i < keep; ++i) {
    auto j = static_cast<std::size_t>(
        rng.range(static_cast<std::int64_t>(i), static_cast<std::int64_t>(n - 1)));
    std::swap(idx[i], idx[j]);
  }
  idx.resize(keep);
  return idx;
}
}  // namespace

void set_run_view(const NameRunView* view) { g_view = view; }
const NameRunView* run_view() { return g_view; }

std::uint32_t run_name_salt() { return g_view ? g_view->get_run_name_salt() : 0; }
bool demon_path_active() { return g_view && g_view->is_demon_path_active(); }

std::size_t retained_count(std::size_t n) {
  auto k = round_half_away(static_cast<double>(n) * SUBPOOL_RATIO);
  return static_cast<std::size_t>(
      clamp_low_first<std::int64_t>(k, 3, static_cast<std::int64_t>(n)));
}

std::optional<std::vector<std::size_t>> subpool_indices(std::size_t n, std::string_view key) {
  std::uint32_t salt = run_name_salt();
  if (salt == 0 || n < MIN_SAMPLED_LENGTH) return std::nullopt;
  // A life asks for the same few lists again and again: the last shares are
  // kept, told apart by everything that draws them.
  struct Kept {
    std::uint32_t salt = 0;
    std::size_t n = 0;
    std::string key;
    std::vector<std::size_t> picks;
  };
  thread_local std::array<Kept, 8> kept;
  thread_local std::size_t next = 0;
  for (const Kept& k : kept)
    if (k.salt == salt && k.n == n && k.key == key) return k.picks;
  Kept& slot = kept[next];
  next = (next + 1) % kept.size();
  slot.picks = draw_indices(n, key, salt);
  slot.salt = salt;
  slot.n = n;
  slot.key.assign(key);
  return slot.picks;
}

Json subpool(const Json& names, std::string_view key) {
  if (!names.is_array()) return names;
  auto picks = subpool_indices(names.size(), key);
  if (!picks) return names;
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(picks->size());
  for (std::size_t i : *picks) out.push_back(names[i]);
  return out;
}

}  // namespace xianlu::RunNameSampler
