/*
 * Runs cloud saves without a network, in two steps: a bridge call does its work on the shared
 * folder at once, and its outcome waits in a queue until the test delivers it. `archives.json`
 * lists the archives, and each record's `_file` names the pack file behind it. A CloudRig wires
 * one device to that folder; a test builds it, prepares its stores, calls started() and ready(),
 * then alternates advance() with deliver(). Content from a further device comes from
 * other_device_pack() through seed().
 */
#pragma once
// A stand-in for the platform's cloud archive: a temporary folder that keeps
// the archive list and the uploaded pack files, reached through fake bridges
// whose cloud calls answer at once and deliver their outcome on
// `cloud_save_result` when the test says so. Several devices may share it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/content.h"
#include "core/json.h"
#include "platform/cloud_save_service.h"
#include "platform/platform_fakes.h"
#include "platform/taptap_service.h"
#include "store/save_manager.h"
#include "platform/cloud_pack_builder.h"

namespace xianlu::test {

// Binary mode keeps the bytes unchanged, which exact comparisons need. A file that can't be opened
// reads as an empty string.
inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, closed when the statement ends, so the file can be read back right
// after the call.
inline void write_bytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// The answer functions hold this object's address and the queue holds bare bridge pointers. The
// cloud must therefore outlive its bridges' calls, and a bridge must live until its outcomes are
// delivered or dropped.
class FakeCloud {
 public:
  // Answers every cloud call of this bridge from the shared folder.
  void attach(FakeSignalBridge& bridge) {
    FakeSignalBridge* b = &bridge;
    bridge.answer_fn["cloud_save_list"] = [this, b](const Json&) {
      // The inner lambda may capture by reference, because queue() runs it before returning.
      return queue(b, "list", [&] { return list_result(); });
    };
    bridge.answer_fn["cloud_save_create"] = [this, b](const Json& args) {
      // A create has no uuid yet, so its arguments are metadata and path; an update puts the uuid
      // before them.
      return queue(b, "create", [&] { return store("create", "", args[0], args[1].get<std::string>()); });
    };
    bridge.answer_fn["cloud_save_update"] = [this, b](const Json& args) {
      return queue(b, "update",
                   [&] { return store("update", args[0].get<std::string>(), args[1], args[2].get<std::string>()); });
    };
    bridge.answer_fn["cloud_save_download"] = [this, b](const Json& args) {
      return queue(b, "download", [&] {
        return download(args[0].get<std::string>(), args[1].get<std::string>(), args[2].get<std::string>());
      });
    };
    bridge.answer_fn["cloud_save_delete"] = [this, b](const Json& args) {
      return queue(b, "delete", [&] { return remove(args[0].get<std::string>()); });
    };
  }

  // Hands every waiting outcome to its bridge, in order.
  void deliver() {
    // Handlers may make new cloud calls that join the queue, and this loop delivers those too: a
    // list outcome that leads to a download is followed by the download's outcome. The entry is
    // copied out and erased before emit, since a handler's push may reallocate the vector.
    while (!pending.empty()) {
      auto [bridge, result] = pending.front();
      pending.erase(pending.begin());
      bridge->emit("cloud_save_result", result);
    }
  }
  // Hands over only the outcomes waiting now; those the answers cause wait.
  void deliver_once() {
    // Taking the whole queue first sends calls made by the handlers into the emptied `pending`,
    // where they stay for the next delivery.
    auto now = std::move(pending);
    pending.clear();
    for (auto& [bridge, result] : now) bridge->emit("cloud_save_result", result);
  }
  // Forgets the waiting outcomes (the platform never answers).
  void drop_pending() { pending.clear(); }

  Json archives() const {
    // A missing or unreadable file, or one that holds no array, counts as an empty cloud, so a new
    // folder needs no setup.
    JsonRead r = read_json_file(dir / "archives.json");
    return r.ok() && r.value.is_array() ? r.value : Json::array();
  }
  void set_archives(const Json& list) const { write_bytes(dir / "archives.json", list.dump(1, '\t')); }

  // Puts a pack in the cloud as an upload of another device would.
  Json seed(const CloudPack& pack, const std::string& name = CloudPackBuilder::PACK_NAME) {
    // Shares the serial with store(), so no number is used twice. Seeding adds an archive each
    // time and leaves `creates` unchanged.
    const std::string id = "seed-" + std::to_string(++serial);
    write_bytes(dir / (id + ".pack"), pack.dump());
    Json meta = CloudPackBuilder::build_metadata(pack);
    Json a{{"name", name},
           {"uuid", id},
           {"file_id", id + "-f"},
           {"summary", meta["summary"]},
           {"extra", meta["extra"]},
           {"modified_time", json::get_int(pack, "created_at_unix")},
           {"save_size", static_cast<std::int64_t>(pack.dump().size())},
           {"_file", id + ".pack"}};
    Json list = archives();
    list.push_back(a);
    set_archives(list);
    // Keeps `_file`, which pack_of() needs; records sent over a bridge lack it.
    return a;
  }
  // The pack file behind an archive.
  Json pack_of(const Json& archive) const {
    return Json::parse(read_bytes(dir / json::get_string(archive, "_file")));
  }

  TempDir dir;
  // Counts operations that were carried out. One replaced through `fail_next` is not counted, but
  // an update of an unknown uuid is.
  int creates = 0, updates = 0, downloads = 0, lists = 0;
  // The next outcome of an op ("list", "create", ...) replaced by this record.
  std::map<std::string, Json> fail_next;

 private:
  // A failure set for the op answers instead, and the cloud stays as it was.
  Json queue(FakeSignalBridge* b, const std::string& op, const std::function<Json()>& perform) {
    Json result;
    // The failure is used up by one call, so a retry of the same op goes through. Setting `op`
    // here spares the test from putting it in the record.
    if (auto it = fail_next.find(op); it != fail_next.end()) {
      result = it->second;
      result["op"] = op;
      fail_next.erase(it);
    } else {
      // The folder changes now, not at delivery. After drop_pending() an upload is still in the
      // cloud although its device never hears of it.
      result = perform();
    }
    pending.emplace_back(b, result);
    // Says only that the call was taken, even when the queued outcome is a failure.
    return Json{{"ok", true}, {"code", "cloud_save_called"}};
  }

  Json public_record(const Json& a) const {
    Json r = a;
    r.erase("_file");
    return r;
  }

  Json list_result() {
    ++lists;
    Json out = Json::array();
    for (const Json& a : archives()) out.push_back(public_record(a));
    return Json{{"op", "list"}, {"ok", true}, {"code", "list_loaded"}, {"archives", out}};
  }

  Json store(const std::string& op, const std::string& uuid, const Json& meta, const std::string& path) {
    // The pack is read during the call, so the caller's file may change or go before delivery.
    const std::string bytes = read_bytes(path);
    Json list = archives();
    Json* target = nullptr;
    for (Json& a : list)
      if (json::get_string(a, "uuid") == uuid) target = &a;
    if (op == "create") {
      ++creates;
      list.push_back(Json{{"name", meta["name"]}, {"uuid", "arch-" + std::to_string(++serial)}});
      // push_back may move the elements, so the pointer is taken after it.
      target = &list.back();
    } else {
      ++updates;
      // Returns before anything is written, so the folder stays as it was.
      if (!target) return Json{{"op", op}, {"ok", false}, {"code", "CLOUD_SAVE_NOT_FOUND"}, {"message", "存档不存在"}};
    }
    // Each upload gets a new file id. In a new cloud the first create gives arch-1 with file-2 and
    // modified time 1767100002; an update then gives file-3 and 1767100003.
    const std::string file = "file-" + std::to_string(++serial);
    write_bytes(dir / (file + ".pack"), bytes);
    (*target)["file_id"] = file;
    (*target)["summary"] = meta["summary"];
    (*target)["extra"] = meta["extra"];
    (*target)["modified_time"] = 1767100000 + serial;
    (*target)["save_size"] = static_cast<std::int64_t>(bytes.size());
    (*target)["_file"] = file + ".pack";
    const Json record = public_record(*target);
    set_archives(list);
    return Json{{"op", op}, {"ok", true}, {"code", op == "create" ? "created" : "updated"}, {"archive", record}};
  }

  Json download(const std::string& uuid, const std::string& file_id, const std::string& dest) {
    ++downloads;
    for (const Json& a : archives()) {
      // Both ids must match, so a file id from before the latest update is answered as not found.
      if (json::get_string(a, "uuid") != uuid || json::get_string(a, "file_id") != file_id) continue;
      const std::string bytes = read_bytes(dir / json::get_string(a, "_file"));
      write_bytes(dest, bytes);
      return Json{{"op", "download"}, {"ok", true}, {"code", "downloaded"}, {"size", bytes.size()}};
    }
    return Json{{"op", "download"}, {"ok", false}, {"code", "CLOUD_SAVE_NOT_FOUND"}};
  }

  Json remove(const std::string& uuid) {
    Json list = Json::array();
    // Only the record goes; the pack file stays in the folder. An unknown uuid also reports
    // "deleted".
    for (const Json& a : archives())
      if (json::get_string(a, "uuid") != uuid) list.push_back(a);
    set_archives(list);
    return Json{{"op", "delete"}, {"ok", true}, {"code", "deleted"}};
  }

  std::vector<std::pair<FakeSignalBridge*, Json>> pending;
  int serial = 0;
};

// One phone: the platform service over a fake bridge that reaches the cloud,
// the save facade over its own per-user folder, and the cloud save service.
struct CloudRig : PlatformRig {
  explicit CloudRig(FakeCloud& cloud, std::string os = "Android") : PlatformRig(std::move(os)), cloud(cloud) {
    with_singleton();
    dirs.write_consent(CONSENT_V4);
    dirs.write_local(CONFIGURED);
    singleton.answers["initialize"] = Json{{"ok", true}};
    singleton.answers["get_current_account"] = Json{{"openId", "player-open-1"}};
    singleton.answers["start_compliance"] = Json{{"ok", true}};
    // Attached before the services are made, so that no cloud call can come ahead of its answer.
    // All rigs log in with the same open id and so act as one player.
    cloud.attach(singleton);
    make();
    tap->start();
    saves = std::make_unique<SaveManager>(dirs.data.path());
    saves->set_clock_for_tests([this] { return unix_now; });
    service = std::make_unique<CloudSaveService>(*tap, *saves);
    service->set_dialog_hook([this](const std::string& mode) { dialogs.push_back(mode); });
  }
  // Starts the service (after the test prepared the folder).
  CloudSaveService& started() {
    // Starting comes before connecting, so `states` holds no change made during start().
    service->start();
    service->state_changed.connect([this](const std::string& s) { states.push_back(s); });
    return *service;
  }
  void ready() { singleton.emit("compliance_result", Json{{"ok", true}, {"code", "LOGIN_SUCCESS"}}); }
  // Moves both clocks and runs one frame.
  void advance(double sec) {
    // The whole time passes in a single frame: advance(600) runs one, not many. The platform
    // service runs before the cloud service.
    clock.now += sec;
    unix_now += sec;
    tap->process_frame();
    service->process_frame();
  }

  // --- local stores ---
  void set_sand(std::int64_t sand, std::int64_t points = 0) {
    // Changes the stored profile and keeps its other fields, but leaving out `points` sets the
    // total back to 0.
    Json p = saves->profile_store().get_user_profile();
    p["meta_progression"]["reincarnation_sand"] = sand;
    p["dao_marks"]["total_points"] = points;
    ASSERT_TRUE(saves->profile_store().save_user_profile(p));
  }
  void set_archive_entries(int count) const {
    Json entries = Json::array();
    // A count of 2 gives life-0 and life-1. The file is replaced whole, without going through the
    // save facade.
    for (int i = 0; i < count; ++i) entries.push_back(Json{{"id", "life-" + std::to_string(i)}, {"ending", Json::object()}});
    write_bytes(saves->_ending_archive_path(), Json{{"version", 1}, {"entries", entries}}.dump(1, '\t'));
  }
  void set_run_age(std::int64_t age) const {
    write_bytes(saves->_run_save_path(),
                Json{{"version", 44}, {"run", {{"game_state", {{"character", {{"age", age}}}}}}}}.dump(1, '\t'));
  }
  std::string store_bytes(const char* key) const {
    return read_bytes(service->_store_path(key));
  }
  Json state_file() const {
    JsonRead r = read_json_file(dirs.data / CloudSaveService::STATE_FILE);
    return r.value;
  }

  FakeCloud& cloud;
  std::unique_ptr<SaveManager> saves;
  std::unique_ptr<CloudSaveService> service;
  std::vector<std::string> dialogs;
  std::vector<std::string> states;
  // Later than the upload times the fake cloud gives out, which start just above 1767100000.
  double unix_now = 1767160000.0;
};

// A pack as another device would have built it.
inline CloudPack other_device_pack(std::int64_t revision, std::int64_t sand, int endings = 1,
                                   std::int64_t save_version = 44, std::int64_t profile_version = 3) {
  Json entries = Json::array();
  // These ids differ from the rig's own life-N entries, so a test can tell which device an archive
  // came from.
  for (int i = 0; i < endings; ++i) entries.push_back(Json{{"id", "cloud-life-" + std::to_string(i)}});
  Json profile{{"version", profile_version},
               {"meta_progression", {{"reincarnation_sand", sand}}},
               {"dao_marks", {{"total_points", 7}}}};
  // A save version of 0 or less gives an empty run, for a device with no life in progress.
  Json run = save_version > 0 ? Json{{"version", save_version}, {"run", {{"game_state", {{"character", {{"age", 33}}}}}}}}
                              : Json::object();
  return CloudPackBuilder::build_pack(run, profile, Json{{"version", 1}, {"entries", entries}}, revision, "0.9.0",
                                      1767000000);
}

}  // namespace xianlu::test
