#pragma once
// MetaProgressionDefinitions: the rules of progress across lives. Progress is
// the number of lit Dao marks; from it and the profile's latched keys these
// rules say which features and contents are unlocked, what enabling or
// unlocking a content costs in reincarnation sand, how many possessions a life
// carries, how the profile's meta_progression record is normalised and how
// much sand a finished life earns. Constants and pure functions only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class MetaProgressionDefinitions {
 public:
  static constexpr const char* CATEGORY_ORIGIN = "origin";
  static constexpr const char* CATEGORY_TALENT = "talent";
  static constexpr const char* CATEGORY_POSSESSION = "possession";

  static constexpr const char* FEATURE_DAO_MARKS_SCREEN = "dao_marks_screen";
  static constexpr const char* FEATURE_ORIGIN_SELECTION = "origin_selection";
  static constexpr const char* FEATURE_TALENT_SELECTION = "talent_selection";
  static constexpr const char* FEATURE_POSSESSION_SELECTION = "possession_selection";
  static constexpr const char* FEATURE_SECOND_POSSESSION_SLOT = "second_possession_slot";

  static constexpr std::int64_t INITIAL_REINCARNATION_SAND = 100;
  static constexpr std::int64_t REINCARNATION_SAND_CAP = 3000;
  static constexpr std::int64_t FAKE_AD_SAND_REWARD = 15;
  static constexpr std::int64_t AD_SAND_BONUS_AMOUNT = 30;
  static constexpr std::array<std::int64_t, 3> AD_SAND_BONUS_WATCHES = {3, 6, 9};
  static constexpr std::int64_t AD_SAND_DAILY_CAP = 9;
  static constexpr std::array<std::string_view, 1> AD_SAND_DAILY_CAP_PLACEMENTS = {
      "character_setup_sand"};
  static constexpr bool SAND_AD_NO_PLAY_MODE = true;
  static constexpr std::int64_t ABOUT_PAGE_SAND_REWARD = 100;
  static constexpr std::int64_t UPDATE_SAND_REWARD = 100;
  static constexpr std::int64_t YIZE_RENT_SAND_PER_LAYER = 15;
  static constexpr std::int64_t MAX_POSSESSION_SLOTS_DEFAULT = 1;
  static constexpr std::int64_t MAX_POSSESSION_SLOTS_UNLOCKED = 2;
  static constexpr std::int64_t MILESTONE_TABLE_VERSION = 5;
  // Threshold of a content that has no milestone: never reached by progress.
  static constexpr std::int64_t NO_THRESHOLD = 999999;

  static constexpr const char* ABOUT_PAGE_SAND_FLAG = "about_sand_claimed";
  static constexpr const char* UPDATE_SAND_VERSION_KEY = "update_sand_claimed_version";
  static constexpr const char* CHANGELOG_SEEN_VERSION_KEY = "changelog_seen_version";
  static constexpr const char* AD_SAND_DAY_KEY = "ad_sand_day";
  static constexpr const char* AD_SAND_COUNT_KEY = "ad_sand_count";
  static constexpr const char* MILESTONE_LATCHED_KEYS = "milestone_latched_keys";
  static constexpr const char* MILESTONE_TABLE_VERSION_KEY = "milestone_table_version";

  // The ten ending types whose bonus the fulfilment tier never raises.
  static constexpr std::array<std::string_view, 10> ENDING_BONUS_ZERO_TYPES = {
      "qi_lifespan_end", "foundation_lifespan_end", "demon_death", "heng_death",
      "breakthrough_death", "unknown", "lifespan_exhausted", "inner_demon_death",
      "combat_death", "sanxian_slaughter"};

  // The category when it is one of the three, else "".
  static std::string normalize_category(std::string_view category);
  // The catalogue id of a content ("" for an unknown category, origin or talent).
  static std::string normalize_content_id(std::string_view category, std::string_view content_id);
  // The catalogue's display name, else the normalised id.
  static std::string get_content_name(std::string_view category, std::string_view content_id);

  // Copies of the five feature rows and the 33 content rows, in table order.
  static Json get_feature_milestones();
  static Json get_content_milestones();
  // All 38 rows with `kind`, by threshold and then title.
  static Json get_all_milestones();
  // "feature:<id>", "content:<category>:<id>" or "".
  static std::string get_milestone_key(const Json& milestone);
  // Keys of every milestone reached at this progress, in milestone order.
  static std::vector<std::string> get_unlocked_milestone_keys(std::int64_t progress);
  // Milestones passed between two progress values, not yet latched.
  static Json get_newly_unlocked_milestones(std::int64_t old_progress, std::int64_t new_progress,
                                            const std::vector<std::string>& latched_keys = {});
  // The next milestone above this progress that is not latched, or {}.
  static Json get_next_unlock(std::int64_t progress,
                              const std::vector<std::string>& latched_keys = {});
  static bool is_feature_unlocked(std::string_view feature_id, std::int64_t progress,
                                  const std::vector<std::string>& latched_keys = {});
  // The content's threshold; NO_THRESHOLD when it has no milestone.
  static std::int64_t get_content_threshold(std::string_view category, std::string_view content_id);
  static bool is_content_progress_unlocked(std::string_view category, std::string_view content_id,
                                           std::int64_t progress,
                                           const std::vector<std::string>& latched_keys = {});
  static bool is_free_content(std::string_view category, std::string_view content_id);

  // Features are never charged.
  static std::int64_t get_feature_enable_cost(std::string_view feature_id);
  static std::string get_feature_enable_label(std::string_view feature_id);
  // Sand to enable a content for one life.
  static std::int64_t get_content_enable_cost(std::string_view category, std::string_view content_id);
  // Sand of a permanent early unlock, or -1 when none is offered.
  static std::int64_t get_content_early_unlock_cost(std::string_view category,
                                                    std::string_view content_id);
  static bool is_content_early_unlockable(std::string_view category, std::string_view content_id);

  // Sand balance of a new profile.
  static std::int64_t initial_reincarnation_sand();
  // A fresh meta_progression record (a negative progress counts as 0).
  static Json default_meta_progression(std::int64_t dao_points = 0, std::int64_t dao_progress = -1);
  // The stored record cleaned: progress and points from the arguments, the
  // latched keys sanitised, unlocked keys derived; unknown keys dropped.
  static Json normalize_meta_progression(const Json& raw, std::int64_t dao_points,
                                         std::int64_t dao_progress = -1);
  // The record's latched milestone keys.
  static std::vector<std::string> latched_keys_of(const Json& meta);
  // Free contents of a category unlocked by progress or latched, in table order.
  static std::vector<std::string> get_owned_content_ids(const Json& meta, std::string_view category,
                                                        std::int64_t progress);
  // 2, 1 or 0 possessions a life may carry.
  static std::int64_t get_possession_slot_count(std::int64_t progress,
                                                const std::vector<std::string>& latched_keys = {});
  // Sand a finished life earns, 1 to 24.
  static std::int64_t calculate_reincarnation_sand(const Json& character, const Json& ending,
                                                   std::int64_t event_count,
                                                   std::int64_t new_dao_marks);
};

}  // namespace xianlu
