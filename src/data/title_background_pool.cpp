/*
 * Picks title backgrounds from a shuffled bag that persists between runs, so images do not repeat
 * until the bag is used up. Each pick loads the remaining and recent lists from the config file,
 * refills the bag if it is empty, takes the last entry and writes both lists back. The refill
 * keeps recently shown images away from the end of the new bag, which is the end that gets drawn
 * first.
 */
#include "data/title_background_pool.h"

#include <algorithm>

#include "core/config_file.h"
#include "core/paths.h"
#include "core/random.h"
#include "hooks/service_views.h"

namespace xianlu {

namespace {

// A macro because adjacent string literals join at compile time, which a constant could not do.
#define BG "assets/ui/backgrounds/"
// The entries must number exactly POOL_SIZE: more would not compile, and fewer would leave empty
// paths at the end that could be drawn. A path added here first appears after the next refill,
// since a stored bag is used up as it is.
constexpr std::array<std::string_view, TitleBackgroundPool::POOL_SIZE> POOL_PATHS = {
    BG "bg_ending_ascend_v2.png", BG "bg_ending_celestial.png", BG "bg_ending_clan_v1.png",
    BG "bg_ending_clan_v2.png", BG "bg_ending_dao_fall_v1.png", BG "bg_ending_daoist_v1.png",
    BG "bg_ending_demonic_fall_v2.png", BG "bg_ending_demonic_trib_fall_v1.png", BG "bg_ending_demonic_v2.png",
    BG "bg_ending_exile_v1.png", BG "bg_ending_homecoming_v1.png", BG "bg_ending_incense_v2.png",
    BG "bg_ending_legacy_v1.png", BG "bg_ending_natural_foundation_v2.png", BG "bg_ending_natural_mortal_v1.png",
    BG "bg_ending_natural_nascent_v2.png", BG "bg_ending_qiling_mourn_v1.png", BG "bg_ending_restoration_v1.png",
    BG "bg_ending_restoration_v2.png", BG "bg_ending_royal_bloodline_v1.png", BG "bg_ending_royal_v2.png",
    BG "bg_ending_sect_v1.png", BG "bg_ending_settlement_v2.png", BG "bg_ending_slay_demon_v2.png",
    BG "bg_ending_sword_fall_v1.png", BG "bg_ending_tier_content_v1.png", BG "bg_ending_tier_content_v2.png",
    BG "bg_ending_tier_lineage_v1.png", BG "bg_ending_tier_sect_founder_v1.png",
    BG "bg_ending_tribulation_fall_v1.png", BG "bg_ending_unfinished_v2.png", BG "bg_ending_violent_v1.png",
    BG "bg_ending_ascend_spouse_v3.png", BG "bg_ending_ascend_spouse_v4.png", BG "bg_ending_ascend_v5.png",
    BG "bg_ending_clan_broken_v1.png", BG "bg_ending_half_step_v4.png", BG "bg_ending_xu_ascending_v1.png",
    BG "bg_ending_xu_ascending_v2.png", BG "bg_ending_xu_ascending_v3.png", BG "bg_ending_xu_departure_v1.png",
    BG "bg_ending_sanxian_dominion_v1.png", BG "bg_ending_sanxian_slaughter_v1.png",
    BG "bg_ending_sanxian_truce_v1.png", BG "bg_main_realm_gc_nine.jpg", BG "bg_main_realm_ns_faint.jpg",
    BG "bg_main_realm_ns_perfect.jpg", BG "bg_main_sect_blue.jpg", BG "bg_main_sect_demonic.jpg",
    BG "bg_main_sect_hermit.jpg", BG "bg_main_sect_purple_a.jpg", BG "bg_main_sect_purple_b.jpg",
    BG "bg_main_sect_sword.jpg", BG "bg_main_sect_taoist.jpg", BG "bg_main_sect_temple.jpg",
    BG "bg_origin_clan_branch.jpg", BG "bg_origin_daoist_disciple.jpg", BG "bg_origin_exile_people.jpg",
    BG "bg_origin_hanmen.jpg", BG "bg_origin_medicine_child.jpg", BG "bg_origin_royal_orphan.jpg",
    BG "bg_origin_rural.jpg", BG "bg_origin_sect_heaven_chosen.jpg", BG "bg_linggen_reveal_single_jin.jpg",
    BG "bg_linggen_reveal_single_mu.jpg", BG "bg_linggen_reveal_single_shui.jpg",
    BG "bg_linggen_reveal_single_huo.jpg", BG "bg_linggen_reveal_single_tu.jpg",
    BG "bg_linggen_reveal_dual_jinmu.jpg", BG "bg_linggen_reveal_dual_jinshui.jpg",
    BG "bg_linggen_reveal_dual_muhuo.jpg", BG "bg_linggen_reveal_dual_shuihuo.jpg",
    BG "bg_linggen_reveal_mutant_bing.jpg", BG "bg_linggen_reveal_mutant_feng.jpg",
    BG "bg_linggen_reveal_mutant_lei.jpg", BG "bg_linggen_reveal_static_tian.jpg",
    BG "bg_linggen_reveal_static_xuan.jpg", BG "bg_linggen_reveal_static_jian.jpg",
    BG "bg_linggen_reveal_static_xu.jpg", BG "bg_ending_demonic_fall_v1_f.png", BG "bg_ending_demonic_v4_f.png",
    BG "bg_ending_sanxian_slaughter_v1_f.png", BG "bg_ending_sanxian_truce_v1_f.png",
    BG "bg_ending_slay_demon_v2_f.png", BG "bg_ending_xu_ascending_v1_f.png", BG "bg_ending_xu_departure_v2_f.png",
    BG "bg_breakthrough_demon.jpg", BG "bg_ending_karma_fall_v1.png", BG "bg_ending_demonic_fall_v1.png",
};
#undef BG

// A stored list, keeping only paths of the pool: a path from another version
// of the game would show no image.
std::vector<std::string> read_list(const ConfigFile& cfg, const char* key) {
  // Order is preserved because it carries meaning: the last of "remaining" is drawn next, and the
  // first of "recent" is the oldest. A missing or non-array value gives an empty list, which for
  // "remaining" triggers a refill.
  std::vector<std::string> out;
  const Json v = cfg.get_value(TitleBackgroundPool::SECTION, key);
  if (!v.is_array()) return out;
  for (const Json& item : v)
    if (item.is_string() && TitleBackgroundPool::in_pool(item.get<std::string>())) out.push_back(item.get<std::string>());
  return out;
}

Json to_json(const std::vector<std::string>& list) {
  Json arr = Json::array();
  for (const std::string& s : list) arr.push_back(s);
  return arr;
}

}  // namespace

const std::array<std::string_view, TitleBackgroundPool::POOL_SIZE>& TitleBackgroundPool::POOL() { return POOL_PATHS; }

bool TitleBackgroundPool::in_pool(std::string_view path) {
  return std::find(POOL_PATHS.begin(), POOL_PATHS.end(), path) != POOL_PATHS.end();
}

// Uses the active user files' directory when there is one, otherwise the default user data
// directory.
std::filesystem::path TitleBackgroundPool::CFG_PATH() {
  if (UserFilesView* files = current_user_files()) return files->data_dir() / CFG_FILE_NAME;
  return default_user_data_dir() / CFG_FILE_NAME;
}

// Shuffles the whole pool, then swaps recent images out of the last RECENT_N places, so they
// cannot come up in the first draws from the new bag.
std::vector<std::string> TitleBackgroundPool::_refill_bag(const std::vector<std::string>& recent, Rng& rng) {
  std::vector<std::string> bag(POOL_PATHS.begin(), POOL_PATHS.end());
  const std::size_t n = bag.size();
  // Fisher-Yates shuffle from the back. It needs a non-empty bag, as n - 1 would wrap around at
  // zero; pick returns before that can happen.
  for (std::size_t i = n - 1; i >= 1; --i) std::swap(bag[i], bag[rng.below(static_cast<std::uint32_t>(i + 1))]);
  // Below twice RECENT_N, the front part may hold too few images to trade for the recent ones, so
  // the plain shuffle stands.
  if (n < 2 * RECENT_N) return bag;
  auto is_recent = [&](const std::string& p) { return std::find(recent.begin(), recent.end(), p) != recent.end(); };
  // Splits the bag into a front part and the RECENT_N places drawn first. With 10 images and a
  // RECENT_N of 3, the window is 7 and places 7 to 9 are the tail.
  const std::size_t window = n - RECENT_N;
  std::vector<std::size_t> safe;
  for (std::size_t i = 0; i < window; ++i)
    if (!is_recent(bag[i])) safe.push_back(i);
  // Each recent image in the tail trades places with an image from the front that is not recent.
  // Popping the used index keeps a later swap from bringing a recent image back. The check on safe
  // matters because the stored recent list is not cut to RECENT_N when read.
  for (std::size_t w = window; w < n && !safe.empty(); ++w) {
    if (!is_recent(bag[w])) continue;
    std::swap(bag[w], bag[safe.back()]);
    safe.pop_back();
  }
  return bag;
}

std::string TitleBackgroundPool::pick() {
  if (POOL_PATHS.empty()) return "";
  // Resolved once, so the load and the save use the same file.
  const std::filesystem::path path = CFG_PATH();
  ConfigFile cfg;
  cfg.load(path);  // a missing or damaged file only loses the bag
  std::vector<std::string> remaining = read_list(cfg, "remaining");
  std::vector<std::string> recent = read_list(cfg, "recent");
  if (remaining.empty()) {
    Rng rng;
    rng.randomize();
    remaining = _refill_bag(recent, rng);
  }
  // Taken from the back, the end that _refill_bag cleared of recent images.
  std::string result = remaining.back();
  remaining.pop_back();
  // Appended as the newest, so the trimming below drops the oldest from the front.
  recent.push_back(result);
  while (recent.size() > RECENT_N) recent.erase(recent.begin());
  // The file as read keeps its other sections and keys.
  cfg.set_value(SECTION, "remaining", to_json(remaining));
  cfg.set_value(SECTION, "recent", to_json(recent));
  // With an error code, a directory that cannot be created does not throw, and the picked image is
  // still returned.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  cfg.save(path);  // a failed write loses the bag, nothing more
  return result;
}

}  // namespace xianlu
