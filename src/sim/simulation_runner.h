#pragma once
// SimulationRunner: plays batches of whole lives without screens, every
// choice drawn at random, and logs how they ended. A batch runs on services
// of its own in a throwaway data folder, so the player's profile, run save,
// archive and life in progress are left exactly as they were.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/json.h"
#include "sim/replay_variety.h"

namespace xianlu {

class GameState;
class SaveManager;
class Services;

// What a batch's summary reads of its lives, as counters: a batch of any
// size holds the same few numbers.
struct BatchTally {
  // Ending types in the order they first occur, with their counts.
  std::vector<std::pair<std::string, std::int64_t>> endings;
  std::map<std::int64_t, std::int64_t> realms;  // lives by the realm they ended in
  std::int64_t lives = 0;
  std::int64_t initiated = 0;
  std::int64_t foundation = 0;  // lives that reached the foundation realm or above
  std::int64_t events = 0;
  std::int64_t age = 0;

  // Counts one life's record {ending_type, events, age, dao_initiated, realm}.
  void add(const Json& record);
  // The summary the batch logs, line by line.
  std::vector<std::string> summary_lines() const;
};

class SimulationRunner {
 public:
  // A simulated life stops here even when it is still going.
  static constexpr std::int64_t MAX_SIMULATED_EVENTS = 200;

  // The event side one simulated life is played through: the life's own
  // EventRuntime in a batch, a scripted stand-in in tests.
  class LifeDriver {
   public:
    virtual ~LifeDriver() = default;
    virtual void initialize() = 0;
    virtual void begin_run() = 0;
    virtual Json get_next_presentation() = 0;
    virtual Json resolve_choice(std::int64_t choice_index) = 0;
    // The ids the life has played, for its archive entry (a scripted side keeps
    // none), read in place: the archive takes them before the next life starts.
    virtual const std::vector<std::string>& played_event_ids() {
      static const std::vector<std::string> none;
      return none;
    }
    // What the game shows once the card cap is reached: the tribulation's
    // end game goes on, the demon road may show its last card; empty ends the
    // life at the cap.
    virtual Json presentation_at_cap() { return Json::object(); }
    // A card and its outcome once every reader is done with them.
    virtual void give_back(Json&& /*presentation*/, Json&& /*outcome*/) {}
  };
  using DriverFactory = std::function<std::unique_ptr<LifeDriver>(GameState&)>;
  // Each card presented, the character's age when it was shown, the option
  // drawn for it and the outcome; the two records are the next card's storage
  // once the call returns.
  using CardObserver =
      std::function<void(const Json& card, std::int64_t age_shown, std::int64_t choice, const Json& outcome)>;
  // The finished life's run state and its record, before the next life replaces it.
  using LifeObserver = std::function<void(GameState& state, const Json& record)>;
  // The life just started, before its first card.
  using StartObserver = std::function<void(GameState& state)>;
  // A life just started, or a card just shown and not yet answered.
  using StateObserver = std::function<void(const GameState& state)>;
  // Picks the option of a card shown (by index), or answers a negative
  // number to leave the pick to the dice.
  using Chooser = std::function<std::int64_t(const Json& card, const GameState& state)>;

  SimulationRunner();
  ~SimulationRunner();

  // Plays `lives` lives one after another and logs the summary.
  void run(std::int64_t lives = 100);
  // The same, telling the observers about every card and every finished life.
  void run(std::int64_t lives, const CardObserver& on_card, const LifeObserver& on_life);

  // Records of the last batch, one per life in the order played:
  // {ending_type, events, age, dao_initiated, realm} (none when not kept).
  const std::vector<Json>& records() const { return _records; }
  // The cards of each life of the last batch, by the realm they were shown in,
  // numbered as they were met (none when not kept); a life played on its own
  // adds its cards after them.
  const ReplayVariety::MetCards& life_cards() const { return _life_cards; }
  // The last batch counted, whether or not its records were kept.
  const BatchTally& tally() const { return _tally; }
  // A batch that only prints its summary keeps neither the records nor the
  // cards of its lives, so its memory stays flat however many it plays.
  void set_keep_records(bool keep) { _keep_records = keep; }
  void set_keep_life_cards(bool keep) { _keep_life_cards = keep; }
  // The summary the batch logs, line by line.
  static std::vector<std::string> summary_lines(const std::vector<Json>& records);
  // The Dao marks the batch's profile holds lit (carried batches only): at
  // the batch's end, and with a start picker after each life archived.
  const std::vector<std::string>& lit_dao_marks() const { return _lit_dao_marks; }
  // How much of the gallery and the mark catalogue a carried batch reached:
  // counts, the ten rarest ending types reached, the unreached by id.
  static std::vector<std::string> coverage_lines(const BatchTally& tally, const std::vector<std::string>& lit_marks);
  static std::vector<std::string> coverage_lines(const std::vector<Json>& records,
                                                 const std::vector<std::string>& lit_marks);

  // Plays one life on `state` (already started) with a fresh driver and
  // answers its record.
  Json play_life(GameState& state, const CardObserver& on_card = {});

  // Where lives get their event side (default: a new EventRuntime per life).
  void set_driver_factory(DriverFactory factory) { _driver_factory = std::move(factory); }
  // The content the batch plays (default: the content root in use when it starts).
  void set_content_root(std::filesystem::path root) { _content_root = std::move(root); }
  // Lives start as these origins in turn and with this talent (ids or names,
  // checked by the caller); with neither, start_new_game makes the character.
  void set_origins(std::vector<std::string> origins) { _origins = std::move(origins); }
  void set_talent(std::string talent) { _talent = std::move(talent); }
  // Each finished life goes into the batch's own archive, so the next life's
  // cross-run filter reads the memory a player's next life would; its marks
  // are settled after every answer too, as the game settles them.
  void set_carry_memory(bool carry) { _carry_memory = carry; }
  // Lives are set up as the setup screen's dice would set them up, against
  // the batch's own profile: origin, talent and possessions within its sand
  // and unlocks, paid picks charged at the start. Chosen origins and a chosen
  // talent still override what the dice give. One life in
  // ALL_RANDOM_EVERY is set up as a player who presses "全部随机" instead:
  // every slot drawn from the whole catalogue, free, and counted; in a batch
  // of chosen origins only when they name every playable one, the dice then
  // drawing its origin among them.
  void set_setup_dice(bool dice) { _setup_dice = dice; }
  static constexpr std::int64_t ALL_RANDOM_EVERY = 4;
  void set_start_observer(StartObserver observer) { _on_start = std::move(observer); }
  // Life i of a batch draws from seed `first + i` (and the text variants with
  // it), so one life of a batch can be played again on its own.
  void set_life_seeds(std::uint64_t first) {
    _seeded = true;
    _first_seed = first;
  }
  // Told when each life has started and before each card is answered.
  void set_state_observers(StateObserver on_started, StateObserver on_shown) {
    _on_started = std::move(on_started);
    _on_shown = std::move(on_shown);
  }
  // Who answers the cards instead of the dice (tests that seek a road); it
  // is shown each option whole, as a card observer is.
  void set_chooser(Chooser chooser) { _chooser = std::move(chooser); }
  // Lives run to the game's own card cap (300, 350 at the top realm) instead
  // of MAX_SIMULATED_EVENTS, so a life can end at the cap as in play.
  void set_game_card_cap(bool on) { _game_card_cap = on; }
  // The origin and talent a life is started with, picked before it is set up
  // as a player picks them on the setup screen; an empty one leaves the
  // batch's own (the origins in turn, the talent set, the dice).
  struct StartPick {
    std::string origin;
    std::string talent;
  };
  using StartPicker = std::function<StartPick(std::int64_t index)>;
  void set_start_picker(StartPicker picker) { _start_picker = std::move(picker); }
  // The seed the life being played started from (0 when lives are not seeded).
  std::uint64_t life_seed() const { return _life_seed; }

 private:
  DriverFactory _driver_factory;
  std::unique_ptr<LifeDriver> _driver;  // the life being simulated
  std::filesystem::path _content_root;
  std::vector<Json> _records;
  BatchTally _tally;
  bool _keep_records = true;
  bool _keep_life_cards = true;
  std::vector<std::string> _lit_dao_marks;
  ReplayVariety::MetCards _life_cards;
  std::string _card_key;  // a card met in a form of its life's own, keyed with it
  std::vector<std::string> _origins;
  std::string _talent;
  bool _carry_memory = false;
  // The batch's own saves while a carried batch runs, for the marks a life lights mid-way.
  SaveManager* _mid_run_saves = nullptr;
  bool _setup_dice = false;
  bool _game_card_cap = false;
  // Whether the batch's origins name every playable one.
  bool _covers_every_origin() const;
  StartObserver _on_start;
  bool _seeded = false;
  std::uint64_t _first_seed = 0;
  std::uint64_t _life_seed = 0;
  StateObserver _on_started;
  StateObserver _on_shown;
  Chooser _chooser;
  StartPicker _start_picker;

  void _start_life(Services& services, GameState& state, std::int64_t index) const;
  void _archive_life(Services& services, GameState& state) const;
  void _read_lit_dao_marks(Services& services);
};

}  // namespace xianlu
