#pragma once
// CloudPackBuilder: what travels to the platform's cloud archive. The pack
// holds the three progress files (run save, profile, ending archive) as their
// files hold them, with their versions and five summary counters; the
// metadata beside it carries the revision and the counters in short keys, so
// a listing can tell which side is newer without downloading. Stateless.

#include <cstdint>
#include <string>

#include "core/json.h"

namespace xianlu {

// {format, revision, created_at_unix, versions, summary, stores}: the file cloud_pack.json.
using CloudPack = Json;
// {ending_count, dao_mark_points, sand, run_active, age}, all whole numbers.
using CloudPackSummary = Json;
// {name, summary, extra, playtime}: what the platform stores beside the pack.
using CloudArchiveMetadata = Json;
// {revision, sv, pv, av, app, ts, ec, dmp, sand, ra, age}: the JSON object inside `extra`.
using CloudMetaExtra = Json;

namespace CloudPackBuilder {

inline constexpr std::int64_t PACK_FORMAT = 1;
// The one cloud archive of a player.
inline constexpr const char* PACK_NAME = "duskfen_main";

// A pack of the three store records at that revision (never below 0), stamped now.
CloudPack build_pack(const Json& run_save, const Json& profile, const Json& ending_archive, std::int64_t revision,
                     const std::string& app_version, std::int64_t now_unix = -1);
// The metadata of a pack for the platform's create and update calls.
CloudArchiveMetadata build_metadata(const CloudPack& pack);
// The extra record, or {} when the text is not a JSON object.
CloudMetaExtra parse_extra(const std::string& extra_text);
// "empty", "ok" (a JSON object) or "corrupt".
std::string pack_health(const std::string& pack_text);
// "道痕点 %d · 轮回沙 %d · 前世 %d 段".
std::string summary_line(const CloudPackSummary& summary);
CloudPackSummary extract_summary(const Json& run_save, const Json& profile, const Json& ending_archive);
// "newer" when any store of the pack is newer than ours, else "older" when
// any is older (0 counts as current), else "".
std::string compare_versions(const Json& versions, std::int64_t save_version, std::int64_t profile_version,
                             std::int64_t archive_version);
// Whether the local stores hold anything a player would miss.
bool has_meaningful_progress(const Json& run_save, const Json& profile, const Json& ending_archive);
// {run_save, user_profile, ending_archive}, or {} when the pack cannot be used.
Json unpack_stores(const CloudPack& pack);

}  // namespace CloudPackBuilder

}  // namespace xianlu
