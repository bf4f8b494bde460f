#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <tuple>
#include <string>
#include <string_view>
#include <vector>

// The folders of src/ stand on floors, and every include points down: a file
// includes its own floor or one below. A lower floor that needs something of
// a higher one declares a narrow view that the higher one implements. The
// reaches up that remain are listed below, each with why.

namespace xianlu {
namespace {

namespace fs = std::filesystem;

struct Floor {
  std::string_view folder;
  int level;
};

// Lowest first. Folders on one level (the stores, the platform, the economy
// and the settlement over them) may include each other.
constexpr Floor FLOORS[] = {
    {"core", 0},            // helpers every module uses
    {"hooks", 1},           // interfaces a lower module calls and a later one registers
    {"data", 2},            // catalogues and rule tables
    {"numeric", 3},         // the numeric model, the one home of tunings
    {"endings", 4},         // how a life ends: the judge, late-game trials, texts, art, biography
    {"progression", 5},     // cross-life rules: fulfilment tiers, sand unlocks, score, redeem codes
    {"dao_marks", 5},       // the Dao-mark catalogue and its judge
    {"character", 6},       // a new life's character: the generator and the setup dice
    {"state", 7},           // the life in progress and the hooks it implements
    {"event", 8},           // the event engine
    {"store", 9},           // the profile, run-save and archive stores
    {"platform", 9},        // the phone platform, boards, cloud save, support report
    {"economy", 9},         // reincarnation sand and the redeem codes, over the profile store
    {"dao_settlement", 9},  // what a life's Dao marks add to the profile and the archive
    {"flow", 10},           // the turn of a life
    {"services", 11},       // the composition root and the content loader it owns
    {"sim", 12},            // the batch simulator, the story check, replay variety
    {"ui_rules", 12},       // the screens' rules that need no toolkit
    {"ui", 13},             // the screens (Qt)
};

struct Allowed {
  std::string_view file;      // path under src/
  std::string_view included;  // as written in the include
  std::string_view why;
};

// Reaches up that stand for now, all from source files; no header reaches up.
constexpr std::string_view TUNING =
    "a catalogue row takes its number from the numeric model, the one home of tunings";
constexpr std::string_view EVENT_CATALOGUE =
    "a run-state operation calls an event catalogue's static entry (the Dao initiation "
    "offer, the cross-run filter, the first whispers' triggers)";
constexpr std::string_view RUN_RECORD =
    "reads or refreshes the live GameState it is handed, or its display-name rule";
constexpr std::string_view SUPPORT_REPORT = "the support report reads every service";
constexpr std::string_view META_CONSTANT =
    "a constant of the cross-life rules (ascended ending types, the first sand)";

constexpr Allowed ALLOWED[] = {
    {"data/linggen_reveal_defs.cpp", "numeric/numeric_model_fate.h", TUNING},
    {"data/origin_ledger_display.cpp", "numeric/numeric_model.h", TUNING},
    {"data/realm_table.cpp", "progression/fulfillment_tier_definitions.h", META_CONSTANT},
    {"data/skill_archetypes.cpp", "numeric/numeric_contract.h", TUNING},
    {"data/stat_table.cpp", "numeric/numeric_model_realms.h", TUNING},
    {"data/taxonomy_resolver.cpp", "state/game_state.h", RUN_RECORD},
    {"endings/biography_builder.cpp", "state/game_state.h", RUN_RECORD},
    {"platform/diagnostics_builder.cpp", "services/services.h", SUPPORT_REPORT},
    {"state/dao_entry.cpp", "event/cross_run_filter.h", EVENT_CATALOGUE},
    {"state/dao_entry.cpp", "event/road/dao_initiation.h", EVENT_CATALOGUE},
    {"state/game_state_effects.cpp", "event/road/first_whispers.h", EVENT_CATALOGUE},
};

std::optional<int> floor_of(std::string_view path) {
  auto slash = path.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view folder = path.substr(0, slash);
  for (const Floor& f : FLOORS)
    if (f.folder == folder) return f.level;
  return std::nullopt;
}

struct Include {
  std::string file;      // path under src/
  std::string included;  // path under src/
};

bool is_header(std::string_view path) { return path.ends_with(".h"); }

// Every include of a file under src/ that names another file under src/.
std::vector<Include> read_includes(const fs::path& src) {
  static const std::regex line(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::string file = fs::relative(entry.path(), src).generic_string();
    std::ifstream in(entry.path());
    std::string text;
    std::smatch m;
    while (std::getline(in, text))
      if (std::regex_search(text, m, line) && fs::exists(src / m[1].str()))
        out.push_back({file, m[1].str()});
  }
  std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
    return std::tie(a.file, a.included) < std::tie(b.file, b.included);
  });
  return out;
}

bool points_up(const Include& inc) {
  auto from = floor_of(inc.file);
  auto to = floor_of(inc.included);
  return from && to && *to > *from;
}

const Allowed* allowance(const Include& inc) {
  for (const Allowed& a : ALLOWED)
    if (a.file == inc.file && a.included == inc.included) return &a;
  return nullptr;
}

const std::vector<Include>& src_includes() {
  static const std::vector<Include> includes = read_includes(fs::path(XIANLU_SOURCE_DIR) / "src");
  return includes;
}

TEST(IncludeFloors, EveryFolderOfSrcHasAFloor) {
  for (const auto& entry : fs::directory_iterator(fs::path(XIANLU_SOURCE_DIR) / "src")) {
    if (entry.is_directory()) {
      EXPECT_TRUE(floor_of(entry.path().filename().string() + "/"))
          << "src/" << entry.path().filename().string() << " stands on no floor; give it one";
    }
  }
}

TEST(IncludeFloors, TheJudgeSeesWhichWayAnIncludePoints) {
  struct Case {
    const char* file;
    const char* included;
    bool up;
  };
  const Case cases[] = {
      {"state/game_state.h", "event/event_pool.h", true},
      {"event/scheduler/x.cpp", "state/game_state.h", false},
      {"event/scheduler/x.cpp", "event/settlement/y.h", false},
      {"store/save_manager.h", "platform/taptap_service.h", false},
      {"data/x.cpp", "hooks/run_end_views.h", false},
      {"flow/event_runtime.cpp", "services/services.h", true},
      {"core/json.h", "core/text.h", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(points_up({c.file, c.included}), c.up) << c.file << " -> " << c.included;
}

TEST(IncludeFloors, NoIncludePointsUpUnlessListed) {
  std::string found;
  for (const Include& inc : src_includes())
    if (points_up(inc) && !allowance(inc)) found += "\n  src/" + inc.file + " -> " + inc.included;
  EXPECT_TRUE(found.empty()) << "includes that point up:" << found;
}

TEST(IncludeFloors, EveryListedReachStillExists) {
  std::set<std::pair<std::string, std::string>> up;
  for (const Include& inc : src_includes())
    if (points_up(inc)) up.insert({inc.file, inc.included});
  for (const Allowed& a : ALLOWED)
    EXPECT_TRUE(up.count({std::string(a.file), std::string(a.included)}))
        << "listed but gone (drop the row): " << a.file << " -> " << a.included;
}

// Held without the list: the life's headers stand below the event code, and
// the event code reaches the stores only through views declared below it.
TEST(IncludeFloors, StateHeadersAndEventCodeKeepTheirFloorsWithoutExceptions) {
  const int event = *floor_of("event/");
  std::string found;
  for (const Include& inc : src_includes()) {
    std::string_view from = inc.file;
    std::string_view to = inc.included;
    int level = floor_of(to).value_or(-1);
    bool state_header_up = from.starts_with("state/") && is_header(from) && level >= event;
    bool event_above = from.starts_with("event/") && level > event;
    if (state_header_up || event_above) found += "\n  src/" + inc.file + " -> " + inc.included;
  }
  EXPECT_TRUE(found.empty()) << found;
}

}  // namespace
}  // namespace xianlu
