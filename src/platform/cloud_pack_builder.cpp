/*
 * Copies the three progress records into one pack with their versions and a summary, and derives
 * the short-key metadata from that finished pack. On the way back it judges the downloaded text,
 * compares its versions with the local ones and splits it into the three stores again. No state is
 * kept between calls, so build_metadata needs a pack that build_pack has already filled.
 */
#include "platform/cloud_pack_builder.h"

#include <chrono>

#include "core/content.h"
#include "core/format.h"
#include "progression/meta_progression_definitions.h"

namespace xianlu::CloudPackBuilder {

namespace {

// A member record when it is one, else the shared empty record.
const Json& cloud_pack_object(const Json& record, std::string_view key) {
  // The result refers into the record or to the shared empty one, so the record must outlive it.
  const Json* v = json::find(record, key);
  return v && v->is_object() ? *v : json::empty_object();
}

std::int64_t cloud_pack_path_int(const Json& record, std::initializer_list<std::string_view> path) {
  const Json* v = json::at_path(record, path);
  return v ? json::to_int(*v) : 0;
}

// A store that is not an object travels as {}, which keeps the pack acceptable to unpack_stores:
// that rejects a store of any other type.
Json cloud_pack_store_copy(const Json& record) { return record.is_object() ? record : Json::object(); }

}  // namespace

CloudPack build_pack(const Json& run_save, const Json& profile, const Json& ending_archive, std::int64_t revision,
                     const std::string& app_version, std::int64_t now_unix) {
  // Any negative time, the default -1 included, means the current Unix time in seconds.
  if (now_unix < 0) {
    using namespace std::chrono;
    now_unix = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
  }
  const Json run = cloud_pack_store_copy(run_save);
  const Json prof = cloud_pack_store_copy(profile);
  const Json archive = cloud_pack_store_copy(ending_archive);
  // Read from the same copies that go into the pack, so the versions always describe the stores
  // beside them.
  Json versions{{"save", json::get_int(run, "version")},
                {"profile", json::get_int(prof, "version")},
                {"archive", json::get_int(archive, "version")},
                {"app", app_version}};
  return Json{{"format", PACK_FORMAT},
              {"revision", revision < 0 ? 0 : revision},
              {"created_at_unix", now_unix},
              {"versions", versions},
              {"summary", extract_summary(run, prof, archive)},
              {"stores", {{"run_save", run}, {"user_profile", prof}, {"ending_archive", archive}}}};
}

// Reads nothing but the pack, so the counters in the metadata cannot differ from those in the
// pack's own summary.
CloudArchiveMetadata build_metadata(const CloudPack& pack) {
  const Json& versions = cloud_pack_object(pack, "versions");
  const Json& summary = cloud_pack_object(pack, "summary");
  Json extra{{"revision", json::get_int(pack, "revision")},
             {"sv", json::get_int(versions, "save")},
             {"pv", json::get_int(versions, "profile")},
             {"av", json::get_int(versions, "archive")},
             {"app", json::get_string(versions, "app")},
             {"ts", json::get_int(pack, "created_at_unix")},
             {"ec", json::get_int(summary, "ending_count")},
             {"dmp", json::get_int(summary, "dao_mark_points")},
             {"sand", json::get_int(summary, "sand")},
             {"ra", json::get_int(summary, "run_active")},
             {"age", json::get_int(summary, "age")}};
  // The realm of the life in progress, so the other phone can name it: the
  // index and whether it walks the demon path (the tag that renames the top realm).
  const Json* character = json::at_path(cloud_pack_object(pack, "stores"), {"run_save", "run", "game_state", "character"});
  // Without a character record, as when no life is in progress, both rl and dm are left out rather
  // than set to 0.
  if (character && character->is_object()) {
    extra["rl"] = json::get_int(*character, "realm");
    bool demon = false;
    for (const std::string& tag : json::string_list(json::array_ref(*character, "tags"))) demon = demon || tag == "魔道中人";
    extra["dm"] = demon ? 1 : 0;
  }
  // The extra record is stored as text within the metadata. The replace handler swaps invalid
  // UTF-8 for the replacement character; the default handler would throw on it.
  return Json{{"name", PACK_NAME},
              {"summary", summary_line(summary)},
              {"extra", extra.dump(-1, ' ', false, Json::error_handler_t::replace)},
              {"playtime", 0}};
}

CloudMetaExtra parse_extra(const std::string& extra_text) {
  JsonRead read = parse_json_text(extra_text);
  return read.ok() && read.value.is_object() ? read.value : Json::object();
}

// Tells a missing download from a damaged one. Text that parses but is no object, such as [], is
// corrupt, while {} is ok: the format number is left to unpack_stores.
std::string pack_health(const std::string& pack_text) {
  if (pack_text.empty()) return "empty";
  JsonRead read = parse_json_text(pack_text);
  return read.ok() && read.value.is_object() ? "ok" : "corrupt";
}

std::string summary_line(const CloudPackSummary& summary) {
  const Json& s = summary.is_object() ? summary : json::empty_object();
  return tfmt("道痕点 %d · 轮回沙 %d · 前世 %d 段", json::get_int(s, "dao_mark_points"), json::get_int(s, "sand"),
              json::get_int(s, "ending_count"));
}

CloudPackSummary extract_summary(const Json& run_save, const Json& profile, const Json& ending_archive) {
  const Json* entries = json::find(ending_archive, "entries");
  // An empty run record means no life in progress. build_pack turns a missing run into {}, so it
  // counts as inactive there too.
  const bool run_active = run_save.is_object() && !run_save.empty();
  return Json{{"ending_count", entries && entries->is_array() ? static_cast<std::int64_t>(entries->size()) : 0},
              {"dao_mark_points", cloud_pack_path_int(profile, {"dao_marks", "total_points"})},
              {"sand", cloud_pack_path_int(profile, {"meta_progression", "reincarnation_sand"})},
              {"run_active", run_active ? 1 : 0},
              {"age", cloud_pack_path_int(run_save, {"run", "game_state", "character", "age"})}};
}

// All three stores are tested for newer before any is tested for older, so a mixed pack counts as
// newer. Versions 5, 2, 1 against the local 4, 3, 1 give "newer", although the profile is older.
std::string compare_versions(const Json& versions, std::int64_t save_version, std::int64_t profile_version,
                             std::int64_t archive_version) {
  // Without a version record there is nothing to compare, and the answer is the same as for equal
  // versions.
  if (!versions.is_object() || versions.empty()) return "";
  const std::int64_t have[3] = {json::get_int(versions, "save"), json::get_int(versions, "profile"),
                                json::get_int(versions, "archive")};
  const std::int64_t current[3] = {save_version, profile_version, archive_version};
  for (int i = 0; i < 3; ++i)
    if (have[i] > current[i]) return "newer";
  for (int i = 0; i < 3; ++i)
    if (have[i] > 0 && have[i] < current[i]) return "older";
  return "";
}

// Tests the run, the endings, the mark points and the sand in turn; one hit is enough.
bool has_meaningful_progress(const Json& run_save, const Json& profile, const Json& ending_archive) {
  if (run_save.is_object() && !run_save.empty()) return true;
  if (json::non_empty_array(ending_archive, "entries")) return true;
  if (cloud_pack_path_int(profile, {"dao_marks", "total_points"}) > 0) return true;
  // The sand a profile starts with is no progress, so only an amount above it counts.
  return cloud_pack_path_int(profile, {"meta_progression", "reincarnation_sand"}) >
         MetaProgressionDefinitions::INITIAL_REINCARNATION_SAND;
}

// The pack is taken whole or not at all: a different format number, a missing stores record or one
// store of the wrong type gives {}. A caller therefore never receives only some of the three keys.
Json unpack_stores(const CloudPack& pack) {
  if (!pack.is_object() || json::get_int(pack, "format") != PACK_FORMAT) return Json::object();
  const Json* stores = json::find(pack, "stores");
  if (!stores || !stores->is_object()) return Json::object();
  Json out = Json::object();
  for (const char* key : {"run_save", "user_profile", "ending_archive"}) {
    const Json* store = json::find(*stores, key);
    // An absent store is not an error. It comes back as an empty record, so a pack holding only
    // user_profile still yields all three keys.
    if (!store) {
      out[key] = Json::object();
      continue;
    }
    // Returning here also drops the stores already copied, so a damaged ending_archive discards a
    // sound run_save with it.
    if (!store->is_object()) return Json::object();
    out[key] = *store;
  }
  return out;
}

}  // namespace xianlu::CloudPackBuilder
