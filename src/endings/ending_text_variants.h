#pragma once
// EndingTextVariants: extra wordings of the common endings, rotated from life
// to life by the profile's count of earlier lives per ending type, and the
// seeded pick number of the score comment and the biography's closing line.
// Everything reads the base texts while no display is running.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::EndingTextVariants {

// One text per origin slot: clan_branch (and every origin without a slot),
// hanmen, exile_people, rural, medicine_child, daoist_disciple, royal_orphan,
// sect_heaven_chosen.
inline constexpr std::size_t ORIGIN_SLOT_COUNT = 8;
using OriginTexts = std::array<std::string_view, ORIGIN_SLOT_COUNT>;
inline constexpr std::array<std::string_view, ORIGIN_SLOT_COUNT> ORIGIN_SLOTS = {
    "clan_branch",    "hanmen",          "exile_people", "rural",
    "medicine_child", "daoist_disciple", "royal_orphan", "sect_heaven_chosen"};
// Slot of an origin id; 0 for tomb_guardian, "" and any unknown id.
std::size_t origin_slot(std::string_view origin_id);

// A pool of versions, version 1 first, with the "%s" slots each text carries.
struct VersionPool {
  std::string_view key;
  std::vector<OriginTexts> versions;
  int placeholders = 2;
};

inline constexpr const char* SALT_COMMENT = "ending_comment_v1";
inline constexpr const char* SALT_CLOSING = "ending_closing_v1";
inline constexpr const char* DEMON_SOURCE_AXIS = "demon_death:sources";

// The twelve pools of extra versions, and the one axis pool.
const std::vector<VersionPool>& EXTRA_TEXTS();
const std::vector<VersionPool>& AXIS_TEXTS();

// --- process-wide state (main thread; only GameState writes the cursor)

// Turns variants on without a display (tests).
void set_force_enabled(bool on);
bool force_enabled();
// The game program counts as running with a display, the simulator never.
void set_display_available(bool on);
bool display_available();
// Rotation key -> earlier lives; a value that is not a record gives {}.
void set_variant_cursor(const Json& counts);
void clear_variant_cursor();
const Json& variant_cursor();

// True when forced on or a display is running.
bool variants_enabled();
// Ending texts vary (forced on) or not (no display either) while it lives;
// what was set before comes back when it goes.
class VariantsHeld {
 public:
  explicit VariantsHeld(bool on) : _forced(force_enabled()), _display(display_available()) {
    set_force_enabled(on);
    if (!on) set_display_available(false);
  }
  ~VariantsHeld() {
    set_force_enabled(_forced);
    set_display_available(_display);
  }
  VariantsHeld(const VariantsHeld&) = delete;
  VariantsHeld& operator=(const VariantsHeld&) = delete;

 private:
  bool _forced;
  bool _display;
};
// Whether the type (or pool key) has extra versions.
bool has_pool(std::string_view type);
// Number of versions of the pool; 0 when there is none.
std::int64_t extra_versions(std::string_view pool_key);
// Position 0..versions of the rotation: |cursor[key]| mod (versions + 1);
// 0 when variants are off or there are no versions.
std::int64_t pick_index(std::string_view rotation_key, std::int64_t versions);
// Version (from 1, clamped into the pool) of the pool; {} without the pool.
std::vector<std::string> origin_strings(std::string_view pool_key, std::int64_t version);
std::int64_t axis_versions(std::string_view axis_key);
std::vector<std::string> axis_strings(std::string_view axis_key, std::int64_t version);
// Unreduced seeded number for "salt|part|part...": the same on every device.
std::uint32_t hash_index(std::string_view salt, const std::vector<std::string>& parts);

// Forgets the cursor and both switches. Tests only.
void reset_for_tests();

}  // namespace xianlu::EndingTextVariants
