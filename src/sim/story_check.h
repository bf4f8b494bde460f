#pragma once
// StoryCheck: reads simulated lives card by card for what makes a life stop
// reading as one story: an age the text states that the character is not, a
// word of the other sex or of another realm said of the character, a card
// after the farewell card, a card met twice, a follow-up that breaks the time
// its cause promised, comes before it or without it, a person named as known
// whom the life never met, one the life has lost who acts again, a realm's
// first days told long after, a rank, living elders or near death the life
// does not bear out, a theme tree's step a decade after the last, a result
// told twice, the village as home after leaving it for good, a standing told
// and then belied, a death told near and long outlived, and a clan ending for
// a life that left the clan. Every finding keeps the life's seed, the card and the
// sentence, so it can be played again and read. What the life has had and
// lost is read against the fact table (event/story_facts.h), where it stands
// against event/story_standing.h.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class GameState;
struct StoryFact;

class StoryCheck {
 public:
  enum class Kind {
    stated_age,
    gender,
    realm_word,
    after_epilogue,
    repeated,
    late_follow_up,
    early_follow_up,
    unintroduced,
    uncaused_follow_up,
    gone_acting,
    never_had,
    repeated_sentence,
    elapsed_claim,
    short_promise_late,
    chain_decade,
    repeated_scene,
    orphan_kin,
    literacy,
    child_scene,
    arabic_digit,
    breakthrough_far,
    sect_standing,
    elder_age,
    death_near,
    repeated_result,
    tree_decade,
  };
  static constexpr std::size_t KINDS = 26;

  struct Finding {
    Kind kind = Kind::stated_age;
    std::uint64_t seed = 0;
    std::string origin;
    std::string card_id;
    std::string sentence;
  };

  // Reads the card definitions of the content in use.
  StoryCheck();

  // A new life begins: what the last one met is forgotten.
  void begin_life(std::uint64_t seed, const GameState& state);
  // A card is on the table, not yet answered: the realm it is read in.
  void shown(const GameState& state);
  // One card as shown at `age_shown`, the option taken and what it gave;
  // `state` is the life after the answer.
  void observe(const Json& card, std::int64_t age_shown, std::int64_t choice, const Json& outcome,
               const GameState& state);

  const std::vector<Finding>& findings() const { return _findings; }
  std::int64_t count(Kind kind) const { return _counts[static_cast<std::size_t>(kind)]; }
  // Chained follow-ups met, and those that came within their promised time.
  std::int64_t follow_ups() const { return _follow_ups; }
  std::int64_t follow_ups_kept() const { return _follow_ups_kept; }
  std::int64_t lives() const { return _lives; }

  // The life being read is over: its sentences count towards its origin's.
  void end_life();
  // Sentences read in more than one in `one_in` lives of one origin (half by
  // default; of at least STOCK_MIN_LIVES read), as "origin k/n: sentence",
  // most shared first.
  std::vector<std::string> stock_sentences(std::int64_t one_in = 2) const;
  static constexpr std::int64_t STOCK_MIN_LIVES = 20;

  static const char* kind_name(Kind kind);
  // The counts, then every finding as "kind seed origin card: sentence".
  // A `stock_one_in` above 2 adds the sentences read in more than one in that
  // many lives of an origin, as "common …" lines, to the half's "stock …".
  std::vector<std::string> report_lines(std::int64_t stock_one_in = 2) const;

  // Plays `lives` lives of the eight playable origins in turn through the
  // batch runner, life i on seed `first_seed + i`, and reads them all.
  static StoryCheck run(std::int64_t lives, std::uint64_t first_seed);

  // Ages the text states of the character, as [lowest, highest] it allows at
  // the age it is read; empty when it states none it can be held to.
  struct AgeClaim {
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::string sentence;
  };
  static std::vector<AgeClaim> stated_ages(const std::string& text);

 private:
  struct Pending {
    std::string cause;
    std::int64_t age = 0;
    std::int64_t promised = -1;
    int realm = 0;
  };

  std::map<std::string, Json, std::less<>> _definitions;
  std::set<std::string, std::less<>> _chain_targets;

  std::uint64_t _seed = 0;
  std::string _origin;
  // The cards the life has met, with the age each was first met at, and the
  // tellings of the repeatable ones, the opening words of the realm gates and
  // the deeds a first time may not follow.
  std::map<std::string, std::int64_t, std::less<>> _seen;
  std::set<std::string, std::less<>> _tellings;
  std::set<std::string, std::less<>> _causes_met;
  std::set<std::string, std::less<>> _met_before_cause;
  std::map<std::string, Pending, std::less<>> _pending;
  bool _epilogue_seen = false;
  int _shown_realm = 0;
  // Who the life had lost when the card on the table was shown, and the tags
  // that brought someone in which it held then (its own answer may let one go).
  std::vector<const StoryFact*> _gone_when_shown;
  std::set<std::string, std::less<>> _had_when_shown;
  // Sentences of the life being read; then, per origin, lives read and lives per sentence.
  std::set<std::string, std::less<>> _life_sentences;
  std::map<std::string, std::int64_t, std::less<>> _origin_lives;
  std::map<std::string, std::map<std::string, std::int64_t, std::less<>>, std::less<>> _sentence_lives;

  // The age each tag the life holds came at, the story links (hidden tags),
  // the age of the card before and of the last step of realm, and the scene
  // families the life has met.
  std::map<std::string, std::int64_t, std::less<>> _tag_age;
  std::set<std::string, std::less<>> _link_tags;
  std::int64_t _last_age = -1;
  std::int64_t _realm_age = 0;
  // The age at which the life was first read in each realm (-1: not yet), and
  // the realm it held at an age of its past.
  std::array<std::int64_t, 6> _realm_reached{};
  int _realm_at(std::int64_t age) const;
  void _note_realm(int realm, std::int64_t age);
  std::set<std::string, std::less<>> _families_met;
  // Where each theme tree of the life last took a step: the age and the
  // count of cards read before it; and the cards read this life.
  struct TreeStep {
    std::int64_t age = 0;
    std::int64_t card = 0;
  };
  std::map<std::string, TreeStep, std::less<>> _tree_step;
  // The theme tree a card is a step of ("" for none).
  static std::string _tree_of(const std::string& id);
  std::int64_t _cards_read = 0;
  std::set<std::string, std::less<>> _story_sentences;
  // What came of the answers this life: a result told twice reads as a loop.
  std::set<std::string, std::less<>> _results;
  // Facts a card has told lost, whether or not the life recorded it.
  std::set<std::string, std::less<>> _told_gone;
  // Techniques and things the life was told it holds: held at birth, gained on a card, or named.
  std::set<std::string, std::less<>> _told_names;

  std::vector<Finding> _findings;
  std::array<std::int64_t, KINDS> _counts{};
  std::int64_t _follow_ups = 0;
  std::int64_t _follow_ups_kept = 0;
  std::int64_t _lives = 0;

  void _add(Kind kind, const std::string& card_id, std::string sentence);
  // The sentence of `text` around code point `at`.
  static std::string _sentence_at(const std::u32string& text, std::size_t at);
  // The sentence of `text` that holds `word`.
  static std::string _sentence_with(const std::string& text, std::string_view word);
  // What the life's words say of kin, letters and ages (story_check_words.cpp).
  bool _parents_told = false;
  bool _lettered_when_shown = false;
  void _note_letters_when_shown(const GameState& state);
  void _check_life_words(const std::string& id, const Json& card, const Json* definition, std::int64_t age,
                         const Json& outcome, const GameState& state);
  void _check_words(const std::string& id, const std::string& text, std::int64_t age, const GameState& state);
  void _check_follow_up(const std::string& id, std::int64_t age, int realm, const std::string& said_now);
  void _check_tree_step(const std::string& id, std::int64_t age, const std::string& said);
  // A technique's stage card names one the life was told it learned (story_check_facts.cpp).
  // What a late gate into the Dao gives is told only where its words hand a method over.
  void _check_told_technique(const std::string& id, const Json& card, const Json* definition, std::int64_t choice,
                             const Json& outcome, const std::string& said);
  // The life's fact record against what the card says (story_check_facts.cpp).
  void _check_facts(const std::string& id, const Json* definition, const std::string& raw, const std::string& said,
                    bool follows_its_cause, const GameState& state);
  // A person or thing the words take as had or known, which no tag of the life brought in
  // (a card's words, or an ending's).
  void _check_named(const std::string& id, const std::string& said, const GameState& state);
  // One of the kind the life lost is there again: the tag of their being
  // there is held and came no earlier than the loss (a bond kept through the
  // loss is the lost one still).
  bool _back_since_loss(const StoryFact& f, const GameState& state) const;
  // Times the card's words claim or promise, against the ages its causes came at.
  void _check_clocks(const std::string& id, const Json* definition, const std::string& said, std::int64_t age);
  void _check_scene_family(const std::string& id, const Json* definition, bool follows_its_cause);
  // Where the life stands: its realm's first years, its rank, its elders, a
  // thing it holds, its last years (story_check_standing.cpp).
  void _check_standing(const std::string& id, const std::string& said, std::int64_t age, const GameState& state);
  void _note_tags(const GameState& state, std::int64_t age);
  // What a close reading counted that the rules above miss (story_check_reading.cpp):
  // whether the life had left its clan, or the clan was gone, before the card.
  bool _clan_gone_when_shown = false;
  bool _clan_left_when_shown = false;
  // The branch ruled the house before the card.
  bool _regent_when_shown = false;
  // The fellow from home said farewell and his line has not come back yet.
  bool _fellow_away = false;
  // A card of his line told that he never came again.
  bool _fellow_gone = false;
  // The tribulation review's karma row, as the life last read it, owes: an
  // ending's clean karma is held to it.
  bool _karma_owed = false;
  void _check_reading(const std::string& id, const Json& card, std::int64_t age, const std::string& said,
                      const GameState& state);
  // Whether a card told the life it left home for good; standings the cards
  // have told it holds (event/story_reading.h), each with whether the life has
  // held its tag since, so a standing given up is forgotten; deaths told near,
  // to be held to the age the life ends at.
  bool _left_home = false;
  std::map<std::string, bool, std::less<>> _told_tags;
  std::set<std::string, std::less<>> _belied_when_shown;
  struct DeathTold {
    std::string card_id;
    std::int64_t age = 0;
    std::string sentence;
  };
  std::vector<DeathTold> _death_told;
  // The companion's death told near: the card, the last age the words allow
  // (-1: none told) and the sentence, held to the bond while it lasts.
  DeathTold _companion_end{"", -1, ""};
  // The ending's words against what the life had (the hanmen's half book, the
  // clan it left, the sect it joined, the deaths told near, a karma the review
  // reads unsettled, a departure alive told as a death), and a death put off
  // on the camp's bed for one who lives in a cave abode.
  void _check_ending(const std::string& id, const Json& outcome, const GameState& state);
  // "N年前" told of the character's own past, against its age and the card's cause.
  void _check_years_ago(const std::string& id, std::int64_t age, const std::string& said);
  void _check_realm_then(const std::string& id, std::int64_t age, std::int64_t years, bool floor,
                         std::u32string_view sentence);
  void _note_promises(const std::string& id, const Json* definition, std::int64_t choice, std::int64_t age,
                      int realm);
};

}  // namespace xianlu
