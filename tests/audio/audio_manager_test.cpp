// The audio service: settings and bus levels, effects on the pool with their
// variation, the music's scan, picks, fades and ducks, button binding. Sound
// is checked on samples rendered through a loopback output.

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "audio/audio_fakes.h"
#include "services/audio/audio_manager.h"
#include "services/audio/audio_synth.h"
#include "core/log.h"
#include "store/save_manager.h"
#include "services/services.h"

namespace xianlu {
namespace {

using test::LoopbackAudio;
using test::rms;

// 20·log10(0.65) − 8, about -11.74.
const double DEFAULT_MUSIC_DB = AudioManager::music_level_db(0.65);
// Samples per second of each channel in the loopback mix, so it is both the rate pitch is measured
// against and the scale for positions in what run() returns.
constexpr int RATE = LoopbackAudio::RATE;

// Turns a time within one run() result into a sample index. It fits because run() hands back the
// left channel alone, one float per moment; on the interleaved mix the index would be half of what
// is needed. It counts from the start of that vector, not from the start of the music.
std::size_t at(double seconds) { return static_cast<std::size_t>(seconds * RATE); }

// Checks every row of the effect table against the tone made from it: the length follows the
// duration at 22050 samples a second, rounded down, and the peak stays within the row's amplitude
// without falling to 0.3 of it or lower.
TEST(AudioSynthTest, TonesFollowTheirRowsAndTheCrackIsTheSameEveryTime) {
  for (const AudioManager::SfxFile& f : AudioManager::SFX_FILES) {
    const std::vector<double> freqs(f.frequencies.begin(), f.frequencies.begin() + f.frequency_count);
    const std::vector<std::int16_t> pcm = audio_synth::tone(freqs, f.duration, f.amplitude);
    EXPECT_EQ(pcm.size(), static_cast<std::size_t>(22050 * f.duration)) << f.id;
    // Compares by magnitude, since the strongest sample of a wave may be a negative one that a
    // plain maximum would pass over.
    const int peak = std::abs(*std::max_element(pcm.begin(), pcm.end(), [](auto a, auto b) {
      return std::abs(a) < std::abs(b);
    }));
    EXPECT_LE(peak, f.amplitude * 32767) << f.id;
    EXPECT_GT(peak, 0.3 * f.amplitude * 32767) << f.id;
    EXPECT_EQ(pcm.front(), 0) << f.id;  // the attack starts from silence
  }
  // A duration of zero still yields one sample, so a caller never gets an empty buffer.
  EXPECT_EQ(audio_synth::tone({440}, 0.0, 1.0).size(), 1u);

  const std::vector<std::int16_t> crack = audio_synth::crack();
  EXPECT_EQ(crack.size(), 12127u);
  // Made a second time and compared sample by sample: whatever noise the crack holds must repeat
  // exactly, not only sound alike.
  EXPECT_EQ(crack, audio_synth::crack());
  // Mean square per sample rather than a sum, so that windows of 1100 and 4127 samples can be
  // compared with each other.
  auto energy = [&](std::size_t from, std::size_t to) {
    double e = 0;
    for (std::size_t i = from; i < to; ++i) e += double(crack[i]) * crack[i];
    return e / double(to - from);
  };
  EXPECT_GT(energy(0, 1100), 4 * energy(8000, 12127));  // a sharp crack that dies away
}

TEST(AudioLevelsTest, VolumesGiveBusLevelsInDecibels) {
  EXPECT_NEAR(DEFAULT_MUSIC_DB, -11.74, 0.005);
  struct Case {
    double volume, sfx_db, music_db;
  };
  for (const Case& c : {Case{0.75, -2.4988, -10.4988}, Case{0.65, -3.7417, -11.7417}, Case{1.0, 0.0, -8.0},
                        Case{1.7, 0.0, -8.0}, Case{0.0011, -59.172, -67.172}, Case{0.001, -80.0, -80.0},
                        Case{0.0, -80.0, -80.0}, Case{-1.0, -80.0, -80.0}}) {
    EXPECT_NEAR(AudioManager::sfx_level_db(c.volume), c.sfx_db, 1e-3) << c.volume;
    EXPECT_NEAR(AudioManager::music_level_db(c.volume), c.music_db, 1e-3) << c.volume;
  }
}

// The flag matters for "offscreen" alone: a headless platform stays silent even with the flag set,
// and its name is matched without regard to case.
TEST(AudioLevelsTest, OnlyARealDisplayOrATestThatAsksGetsSound) {
  struct Case {
    const char* platform;
    bool offscreen_plays;
    AudioOutputKind want;
  };
  for (const Case& c : {Case{"headless", true, AudioOutputKind::none}, Case{"HeadLess", false, AudioOutputKind::none},
                        Case{"offscreen", false, AudioOutputKind::none}, Case{"minimal", false, AudioOutputKind::none},
                        Case{"offscreen", true, AudioOutputKind::device}, Case{"xcb", false, AudioOutputKind::device},
                        Case{"wayland", false, AudioOutputKind::device}})
    EXPECT_EQ(AudioManager::output_for_display(c.platform, c.offscreen_plays), c.want) << c.platform;
}

// Runs with no output at all, since settings, bus levels and mutes can be read from the service
// without any sound being mixed.
class AudioSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { box.start(AudioOutputKind::none); }
  LoopbackAudio box;
  std::vector<Json> signalled;
  // Has to be called after the last box.start(): a start replaces the manager, and a connection
  // made to the old one hears nothing from the new.
  void listen() {
    box.audio->settings_changed.connect([this](const Json& s) { signalled.push_back(s); });
  }
};

TEST_F(AudioSettingsTest, StartsFromTheProfileWithDefaultsForMissingKeys) {
  // The profile is filled before the second start because the service takes its settings from
  // there as it starts; the manager made in SetUp saw an empty profile.
  box.prefs.audio = Json{{"music_volume", 0.2}, {"sfx_enabled", false}};
  box.start(AudioOutputKind::none);
  EXPECT_EQ(box.audio->get_audio_settings(),
            (Json{{"music_enabled", true}, {"sfx_enabled", false}, {"music_volume", 0.2}, {"sfx_volume", 0.75}}));
  // 20·log10(0.2) is -13.98, so the music bus sits at about -21.98.
  EXPECT_NEAR(box.audio->bus_level_db("Music"), 20 * std::log10(0.2) - 8, 1e-9);
  EXPECT_TRUE(box.audio->is_bus_muted("SFX"));
  EXPECT_FALSE(box.audio->is_bus_muted("Music"));
  // Filling in defaults is not a change: starting up must not write the completed settings back to
  // the profile.
  EXPECT_TRUE(box.prefs.audio_saves.empty());
}

TEST_F(AudioSettingsTest, SettersSaveAndSignalOnlyRealChanges) {
  listen();
  // A slider that reports nearly the same value must not cause a save, so a difference of 0.00005
  // counts as none. The other three calls repeat the defaults exactly.
  box.audio->set_music_volume(0.65 + 5e-5);  // within the tolerance
  box.audio->set_sfx_volume(0.75);
  box.audio->set_music_enabled(true);
  box.audio->set_sfx_enabled(true);
  EXPECT_TRUE(box.prefs.audio_saves.empty());
  EXPECT_TRUE(signalled.empty());

  box.audio->set_music_volume(1.6);  // clamped
  box.audio->set_sfx_volume(0.0);
  box.audio->set_sfx_enabled(false);
  ASSERT_EQ(signalled.size(), 3u);
  // Each change is saved and signalled once, in the same order and with the same content: the full
  // four-key settings, not only the key that changed.
  EXPECT_EQ(signalled, box.prefs.audio_saves);
  EXPECT_EQ(signalled.back(),
            (Json{{"music_enabled", true}, {"sfx_enabled", false}, {"music_volume", 1.0}, {"sfx_volume", 0.0}}));
  EXPECT_DOUBLE_EQ(box.audio->bus_level_db("Music"), -8.0);
  EXPECT_DOUBLE_EQ(box.audio->bus_level_db("SFX"), -80.0);
}

TEST_F(AudioSettingsTest, ReloadReadsTheProfileAgainAndSignalsEvenWhenUnchanged) {
  listen();
  // Written behind the service's back, so only a reload can notice it. The second reload finds
  // nothing new and still signals, and neither one saves, which would echo the profile back to
  // itself.
  box.prefs.audio = Json{{"music_enabled", false}};
  box.audio->reload_settings();
  box.audio->reload_settings();
  ASSERT_EQ(signalled.size(), 2u);
  EXPECT_FALSE(json::get_bool(signalled.back(), "music_enabled", true));
  // A key missing from the reloaded profile reads as its default.
  EXPECT_DOUBLE_EQ(json::get_real(signalled.back(), "sfx_volume"), 0.75);
  EXPECT_TRUE(box.audio->is_bus_muted("Music"));
  EXPECT_TRUE(box.prefs.audio_saves.empty());
}

TEST_F(AudioSettingsTest, WithoutADisplayNothingPlaysButSettingsStillSave) {
  test::write_sine_wav(box.music("a.wav"), 330, 2.0);
  test::write_sine_wav(box.music("b.wav"), 550, 2.0);
  // Started again so that the manager is created with both tracks already in the folder; the
  // silence below then comes from the missing output, not from a lack of music.
  box.start(AudioOutputKind::none);
  EXPECT_TRUE(box.audio->is_headless());
  EXPECT_EQ(box.audio->output(), nullptr);
  box.audio->ensure_bgm_playing();
  box.audio->start_bgm_fade_in(1.0);
  box.audio->switch_bgm_track();
  box.audio->play_sfx("button_click");
  box.audio->duck_bgm(0.3, 0.0);
  box.audio->process_frame(1.0);
  EXPECT_FALSE(box.audio->is_bgm_playing());
  EXPECT_EQ(box.audio->current_track_index(), -1);
  // A player of -1 means that no effect was played.
  EXPECT_EQ(box.audio->last_sfx_play().player, -1);
  // The duck asked for a drop to 0.3 with no fade, yet the level is the setting's own: without an
  // output it leaves the bus alone.
  EXPECT_NEAR(box.audio->bus_level_db("Music"), DEFAULT_MUSIC_DB, 1e-3);
  box.audio->set_music_volume(0.4);
  // Exactly one save in all, from the volume; none of the playback calls before it touched the
  // profile.
  EXPECT_EQ(box.prefs.audio_saves.size(), 1u);
}

// --- effects, heard through the loopback ---

class AudioEffectsTest : public ::testing::Test {
 protected:
  // The file has to be there before the start, and it holds WAV data under an .ogg name, so these
  // tests also rely on the stream being recognised by its content rather than its extension.
  void SetUp() override {
    // The click is a long 440 Hz tone, so pitch and level read off it; the other effects are made in memory.
    test::write_sine_wav(box.sfx("sfx_button_click_wood_tick.ogg"), 440, 1.5);
    box.start();
    // A fatal failure here keeps the test body from running, where run() would otherwise use a
    // null output.
    ASSERT_NE(box.audio->output(), nullptr) << "no loopback output";
  }
  LoopbackAudio box;
};

TEST_F(AudioEffectsTest, StreamsComeFromFilesOrAreMadeInMemory) {
  EXPECT_TRUE(box.audio->sfx_stream_from_file("button_click"));
  EXPECT_TRUE(box.audio->sfx_stream_from_file("ui_tap"));  // an alias shares its target's stream
  // None of these has a file in this content folder, so each falls back to a stream made in
  // memory. Variation is off because only the source of the stream matters here.
  for (const char* id : {"touch_feedback", "realm_up", "history_chip", "breakthrough_fail"}) {
    box.audio->play_sfx(id, Json{{"variation", false}});
    EXPECT_FALSE(box.audio->sfx_stream_from_file(id)) << id;
    EXPECT_EQ(box.audio->last_sfx_play().stream, id) << id;
  }
  // An id without a stream plays the click, with no variation drawn.
  box.audio->play_sfx("no_such_sound");
  // The fallback also ignores the variation table, so pitch and level are exactly neutral.
  EXPECT_EQ(box.audio->last_sfx_play().stream, "button_click");
  EXPECT_DOUBLE_EQ(box.audio->last_sfx_play().pitch, 1.0);
  EXPECT_DOUBLE_EQ(box.audio->last_sfx_play().volume_db, 0.0);
}

TEST_F(AudioEffectsTest, PitchAndLevelAreHeardInTheMix) {
  struct Case {
    Json options;
    double want_hz, want_gain;  // gain relative to the plain click
  };
  // Pitch acts as a playback rate: 440 Hz at 1.5 is heard as 660, and the clamps to 2.0 and 0.5
  // give 880 and 220. A change of -6 dB is a gain of 10^(-6/20), about 0.501. The plain click must
  // stay first, because the others are weighed against it.
  const Case cases[] = {{Json{{"variation", false}}, 440, 1.0},
                        {Json{{"pitch", 1.5}}, 660, 1.0},
                        {Json{{"pitch", 3.0}}, 880, 1.0},  // clamped to 2.0
                        {Json{{"pitch", 0.1}}, 220, 1.0},  // clamped to 0.5
                        {Json{{"volume_db", -6.0}}, 440, 0.501}};
  // Zero means not measured yet; the first case sets it, and so compares with itself at a gain of
  // 1.
  double plain_rms = 0;
  for (const Case& c : cases) {
    box.audio->play_sfx("button_click", c.options);
    const std::vector<float> heard = box.run(0.5);
    // The first tenth of a second is left out, so that the start of the sound does not weigh on
    // the reading.
    const double level = rms(heard, at(0.1), at(0.5));
    if (plain_rms == 0) plain_rms = level;
    EXPECT_NEAR(test::zero_crossing_hz(heard, RATE, at(0.1), at(0.5)), c.want_hz, c.want_hz * 0.02) << c.options;
    EXPECT_NEAR(level / plain_rms, c.want_gain, 0.02) << c.options;
    // At the slowest rate, 0.5, the 1.5 s click lasts 3.0 s; 0.5 s measured plus 2.6 s here is 3.1
    // s, enough to clear it.
    box.run(2.6);  // let the player finish before the next case, slowed ones too
  }
  // The effects bus follows the setting: half the volume is half the amplitude.
  box.audio->set_sfx_volume(0.375);
  box.audio->play_sfx("button_click");
  EXPECT_NEAR(rms(box.run(0.5), at(0.1), at(0.5)) / plain_rms, 0.5, 0.02);
  box.run(1.5);
  box.audio->set_sfx_enabled(false);
  box.audio->play_sfx("button_click");
  EXPECT_LT(rms(box.run(0.3)), 1e-6);
}

TEST_F(AudioEffectsTest, VariationDrawsOnlyWhatTheCallerLeftOut) {
  std::set<double> pitches, levels;
  // Each round leaves out something different: first both pitch and level, then the level alone.
  // The bounds are half-open, so the upper one is never reached.
  for (int i = 0; i < 40; ++i) {
    box.audio->play_sfx("history_chip");  // the alias draws from its target's row
    const auto play = box.audio->last_sfx_play();
    EXPECT_GE(play.pitch, 0.97);
    EXPECT_LT(play.pitch, 1.045);
    EXPECT_GE(play.volume_db, -1.2);
    EXPECT_LT(play.volume_db, 0.3);
    pitches.insert(play.pitch);

    box.audio->play_sfx("tag_gain", Json{{"pitch", 2.5}});
    // The caller's 2.5 is clamped and no pitch is drawn over it, while the level is still varied.
    EXPECT_DOUBLE_EQ(box.audio->last_sfx_play().pitch, 2.0);
    levels.insert(box.audio->last_sfx_play().volume_db);
    box.run(0.5);
  }
  // More than 30 distinct values in 40 draws shows a continuous spread rather than a few fixed
  // steps. The fixed seed set by start() makes the draws repeatable.
  EXPECT_GT(pitches.size(), 30u);
  EXPECT_GT(levels.size(), 30u);
  box.audio->play_sfx("dao_mark_gain", Json{{"variation", false}});
  EXPECT_DOUBLE_EQ(box.audio->last_sfx_play().pitch, 1.0);
  EXPECT_DOUBLE_EQ(box.audio->last_sfx_play().volume_db, 0.0);
  box.audio->play_sfx("button_click");  // no row: nothing drawn
  EXPECT_DOUBLE_EQ(box.audio->last_sfx_play().pitch, 1.0);
}

// The pool holds ten players. With all of them busy a new effect is not dropped: it takes over
// player 0, the one that started first.
TEST_F(AudioEffectsTest, TheEleventhEffectInOneFrameCutsOffTheFirstPlayer) {
  std::vector<int> players;
  for (int i = 0; i < 11; ++i) {
    box.audio->play_sfx("button_click");
    players.push_back(box.audio->last_sfx_play().player);
  }
  EXPECT_EQ(players, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
  box.run(0.2);
  // The click lasts 1.5 s, so after 0.2 s all ten must still sound, player 0 with the eleventh
  // effect.
  for (int p = 0; p < 10; ++p) EXPECT_TRUE(box.audio->is_sfx_player_playing(p)) << p;
  // Once the first players are free again they are taken first.
  box.run(2.0);
  // Player 0 again, and not 1 as a plain rotation would give: the search for a free player begins
  // at the front.
  box.audio->play_sfx("touch_feedback");
  EXPECT_EQ(box.audio->last_sfx_play().player, 0);
}

// --- buttons ---

struct FakeNode {
  bool button = false;
  // The transparent comparison lets has_mark look up a string_view without building a string.
  std::set<std::string, std::less<>> marks;
  // Not owned: the nodes are locals of the test and must outlive the tree walk.
  std::vector<FakeNode*> kids;
  // One entry for each connection made, so its size tells whether a button was bound twice.
  std::vector<std::function<void()>> presses;
  void press() {
    for (auto& f : presses) f();
  }
};

// Shows plain test nodes to the binder through the interface the real UI tree has. Marks and press
// actions are kept on the nodes, so a second bind sees what the first one left.
class FakeTree : public UiNodeTree {
 public:
  // A Node is an opaque pointer, so the cast holds only for handles that began as a FakeNode.
  static FakeNode* of(Node n) { return static_cast<FakeNode*>(n); }
  std::vector<Node> children(Node n) const override { return {of(n)->kids.begin(), of(n)->kids.end()}; }
  bool is_button(Node n) const override { return of(n)->button; }
  bool has_mark(Node n, std::string_view m) const override { return of(n)->marks.contains(m); }
  void set_mark(Node n, std::string_view m) override { of(n)->marks.emplace(m); }
  void on_press(Node n, std::function<void()> action) override { of(n)->presses.push_back(std::move(action)); }
};

TEST_F(AudioEffectsTest, BindingGivesEachButtonOneClickAndSkipsMarkedOnes) {
  // The tree covers the cases that differ: a root that is itself a button, a marked button, and a
  // button below two nodes that are not buttons, which is reached only if the walk goes on through
  // them.
  FakeNode root, panel, ok, quiet, label, deep;
  for (FakeNode* b : {&root, &ok, &quiet, &deep}) b->button = true;
  quiet.marks.insert("audio_sfx_skip");
  label.kids = {&deep};
  panel.kids = {&ok, &quiet, &label};
  root.kids = {&panel};
  FakeTree tree;
  box.audio->bind_tree_ui_sfx(tree, &root);
  // Starts lower down, over nodes already visited: the mark left on a bound button is what stops a
  // second connection and a doubled click.
  box.audio->bind_tree_ui_sfx(tree, &panel);  // a second bind connects nothing twice
  for (FakeNode* bound : {&root, &ok, &deep}) {
    EXPECT_EQ(bound->presses.size(), 1u);
    EXPECT_TRUE(bound->marks.contains("audio_sfx_bound"));
  }
  EXPECT_TRUE(quiet.presses.empty());
  // A skipped button does not get the bound mark either.
  EXPECT_FALSE(quiet.marks.contains("audio_sfx_bound"));
  EXPECT_TRUE(panel.presses.empty());
  // Takes player 0 and leaves another stream name behind, so that the click seen below on player 1
  // can only come from the press.
  box.audio->play_sfx("realm_up");
  deep.press();
  EXPECT_EQ(box.audio->last_sfx_play().stream, "button_click");
  EXPECT_EQ(box.audio->last_sfx_play().player, 1);
}

// --- music ---

class AudioMusicTest : public ::testing::Test {
 protected:
  // Two tracks told apart by their pitch.
  void two_tracks(double seconds = 12.0) {
    // Both files are written before the start so that the scan finds them. Their names fix the
    // order: index 0 is the 330 Hz track and index 1 the 550 Hz one. Tests that run longer than
    // `seconds` will see a track end.
    test::write_sine_wav(box.music("track_a.wav"), 330, seconds);
    test::write_sine_wav(box.music("track_b.wav"), 550, seconds);
    box.start();
    ASSERT_NE(box.audio->output(), nullptr) << "no loopback output";
  }
  double music_db() const { return box.audio->bus_level_db("Music"); }
  LoopbackAudio box;
};

TEST_F(AudioMusicTest, TheScanTakesTrackFilesOnceAndSkipsTheRest) {
  test::write_sine_wav(box.music("c.wav"), 300, 0.5);
  test::write_sine_wav(box.music("A.WAV"), 300, 0.5);
  test::write_sine_wav(box.music("d.wav"), 300, 0.5);
  box.content.write("assets/audio/music/d.wav.import", "[remap]");      // stands for d.wav, already listed
  box.content.write("assets/audio/music/e.ogg.remap", "[remap]");       // stands for a track that is not there
  box.content.write("assets/audio/music/broken.ogg", "not audio at all");
  box.content.write("assets/audio/music/notes.txt", "x");
  std::filesystem::create_directories(box.music("folder.wav"));
  box.start();
  // Paths come in name order, with an upper-case extension accepted. The undecodable file, the
  // text file and the folder with a track's name are all left out, and d.wav appears once despite
  // its import file.
  const std::vector<std::filesystem::path> want = {box.music("A.WAV"), box.music("c.wav"), box.music("d.wav")};
  EXPECT_EQ(box.audio->music_tracks(), want);

  // The shipped tracks head the list, in their fixed order.
  test::FakePreferences prefs;
  // Needs no output: the track list is there even for a silent service.
  AudioManager shipped(prefs, test::repo_root(), AudioOutputKind::none);
  const auto tracks = shipped.music_tracks();
  ASSERT_GE(tracks.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(tracks[i].filename(), AudioManager::BUILTIN_TRACKS[i]);
}

TEST_F(AudioMusicTest, ShippedEffectsAllLoadFromTheirFiles) {
  test::FakePreferences prefs;
  AudioManager shipped(prefs, test::repo_root(), AudioOutputKind::loopback);
  ASSERT_NE(shipped.output(), nullptr);
  for (const AudioManager::SfxFile& f : AudioManager::SFX_FILES) EXPECT_TRUE(shipped.sfx_stream_from_file(f.id)) << f.id;
  // This effect has no file among the shipped ones either and is always made in memory.
  EXPECT_FALSE(shipped.sfx_stream_from_file("breakthrough_fail"));
}

TEST_F(AudioMusicTest, FadeInRisesFromSilenceOnASineCurveAndLeavesPlayingMusicAlone) {
  test::write_sine_wav(box.sfx("sfx_button_click_wood_tick.ogg"), 330, 1.0);
  two_tracks();
  // The same sine as an effect at full level, to weigh the music against.
  box.audio->set_sfx_volume(1.0);
  box.audio->play_sfx("button_click", Json{{"variation", false}});
  // The yardstick is a level, so it does not matter which of the two tracks is picked later: sines
  // of the same amplitude have the same rms at 330 and 550 Hz.
  const double full_rms = rms(box.run(0.5), at(0.1));
  // With the half second above this makes 1.5 s, so the 1.0 s effect is over before the music is
  // measured.
  box.run(1.0);
  box.audio->start_bgm_fade_in(2.0);
  ASSERT_TRUE(box.audio->is_bgm_playing());
  // The track already runs, but from the floor; the fade moves the bus level and not the start of
  // playback.
  EXPECT_DOUBLE_EQ(music_db(), -80.0);
  const std::vector<float> first = box.run(1.0);
  // The curve works on decibels, not on amplitude: half-way between -80 and -11.74 is about
  // -45.87.
  EXPECT_NEAR(music_db(), (-80.0 + DEFAULT_MUSIC_DB) / 2, 0.5);  // half-way at half time
  box.run(0.5);
  // The ease is (1 - cos(πt)) / 2, which at t = 0.75 is 0.8536, so the level is near -21.7 dB.
  EXPECT_NEAR(music_db(), -80.0 + (DEFAULT_MUSIC_DB + 80.0) * 0.8536, 0.5);  // sine ease at 3/4
  const std::vector<float> rest = box.run(1.0);
  EXPECT_NEAR(music_db(), DEFAULT_MUSIC_DB, 1e-9);
  EXPECT_LT(rms(first, 0, at(0.2)), rms(rest, at(0.6), at(1.0)) / 50);
  // The level reached is the setting's: 0.65 of full scale, 8 dB below.
  EXPECT_NEAR(rms(rest, at(0.6), at(1.0)) / full_rms, std::pow(10, DEFAULT_MUSIC_DB / 20), 0.02);

  const int track = box.audio->current_track_index();
  // A fade-in while music plays must neither pick another track nor drop the level back to the
  // floor.
  box.audio->start_bgm_fade_in(2.0);
  EXPECT_EQ(box.audio->current_track_index(), track);
  EXPECT_NEAR(music_db(), DEFAULT_MUSIC_DB, 1e-9);
}

TEST_F(AudioMusicTest, DuckWithoutHoldStaysLoweredUntilRestored) {
  two_tracks();
  box.audio->start_bgm_fade_in(0.0);
  const double normal = rms(box.run(0.5), at(0.1));
  // The arguments are the share of the volume, the fade down, the hold and the way back. A hold of
  // 0 means no return by itself, so the 1.6 s given here stays unused.
  box.audio->duck_bgm(0.3, 0.5, 0.0, 1.6);
  box.run(0.5);
  // The share scales the volume setting before it becomes decibels: 0.65 · 0.3 = 0.195, about
  // -22.2 dB, which is 20·log10(0.3) = -10.46 below normal.
  const double lowered_db = AudioManager::music_level_db(0.65 * 0.3);
  EXPECT_NEAR(music_db(), lowered_db, 1e-9);
  EXPECT_NEAR(music_db() - DEFAULT_MUSIC_DB, -10.46, 0.01);
  // Long enough to catch a late return. The whole test plays 10.8 s, within the 12 s track, so no
  // change of track disturbs the levels.
  const std::vector<float> later = box.run(8.0);
  EXPECT_NEAR(music_db(), lowered_db, 1e-9);
  EXPECT_NEAR(rms(later, at(7.0), at(8.0)) / normal, 0.3, 0.01);
  box.audio->restore_bgm(1.6);
  box.run(0.8);
  // Half of the 1.6 s way back, so midway between -22.2 and -11.74, about -16.97.
  EXPECT_NEAR(music_db(), (lowered_db + DEFAULT_MUSIC_DB) / 2, 0.2);  // linear in dB
  const std::vector<float> back = box.run(1.0);
  EXPECT_NEAR(music_db(), DEFAULT_MUSIC_DB, 1e-9);
  EXPECT_NEAR(rms(back, at(0.9)) / normal, 1.0, 0.02);
}

TEST_F(AudioMusicTest, DuckWithHoldReturnsByItselfAndAMusicSettingCancelsIt) {
  two_tracks();
  box.audio->start_bgm_fade_in(0.0);
  box.audio->duck_bgm(0.35, 0.8, 6.0, 2.5);
  // Stops at 6.7 s, just before the 0.8 s fade and the 6.0 s hold end at 6.8 s. The next run
  // reaches 9.3 s, exactly the end of the 2.5 s return.
  box.run(0.8 + 5.9);
  EXPECT_NEAR(music_db(), AudioManager::music_level_db(0.65 * 0.35), 1e-6);
  box.run(0.1 + 2.5);
  EXPECT_NEAR(music_db(), DEFAULT_MUSIC_DB, 1e-9);

  box.audio->duck_bgm(0.3, 0.5, 0.0);
  // Half-way down, so the setting arrives while the duck is still moving the bus.
  box.run(0.25);
  box.audio->set_music_volume(0.5);  // the setting wins at once, and the duck stops
  box.run(1.0);
  EXPECT_NEAR(music_db(), AudioManager::music_level_db(0.5), 1e-9);
}

TEST_F(AudioMusicTest, SwitchingWithTwoTracksAlwaysAlternates) {
  two_tracks();
  box.audio->start_bgm_fade_in(0.0);
  int track = box.audio->current_track_index();
  // A pick never repeats the current track, so with two of them it must flip each time. Twelve
  // rounds make it very unlikely that a pick free to repeat would pass by luck.
  for (int i = 0; i < 12; ++i) {
    box.audio->switch_bgm_track();
    EXPECT_EQ(box.audio->current_track_index(), 1 - track);
    track = box.audio->current_track_index();
    const double hz = test::zero_crossing_hz(box.run(0.3), RATE, at(0.05));
    EXPECT_NEAR(hz, track == 0 ? 330 : 550, 10);  // and it is that track that sounds
  }
  // A delayed switch waits for its timer; one that fires after the music stopped does nothing.
  box.audio->switch_bgm_track(0.8);
  // Only 0.5 s of the 0.8 s delay has passed; the next 0.4 s carry it over.
  box.run(0.5);
  EXPECT_EQ(box.audio->current_track_index(), track);
  box.run(0.4);
  EXPECT_EQ(box.audio->current_track_index(), 1 - track);
  track = box.audio->current_track_index();
  box.audio->switch_bgm_track(0.5);
  box.audio->set_music_enabled(false);
  box.run(1.0);
  // Stopping keeps the last index, so "stopped" is told by is_bgm_playing() and not by an index of
  // -1.
  EXPECT_EQ(box.audio->current_track_index(), track);
  EXPECT_FALSE(box.audio->is_bgm_playing());
}

TEST_F(AudioMusicTest, SwitchingChangesNothingWithOneTrackOrWithoutMusic) {
  test::write_sine_wav(box.music("only.wav"), 330, 5.0);
  box.start();
  // Before any music has started a switch does not start it; the index stays at -1.
  box.audio->switch_bgm_track();
  EXPECT_EQ(box.audio->current_track_index(), -1);
  EXPECT_FALSE(box.audio->is_bgm_playing());
  box.audio->start_bgm_fade_in(0.0);
  box.run(1.0);
  // The only other choice would be the same track, so nothing happens and it plays on.
  box.audio->switch_bgm_track();
  box.run(1.0);
  EXPECT_EQ(box.audio->current_track_index(), 0);
  EXPECT_NEAR(test::zero_crossing_hz(box.run(0.5), RATE), 330, 10);  // played on, not restarted silent
}

TEST_F(AudioMusicTest, AFinishedTrackGivesWayToAnotherPick) {
  two_tracks(1.0);
  box.audio->start_bgm_fade_in(0.0);
  const int first = box.audio->current_track_index();
  // Past the end of the 1.0 s track but well before the next one ends, so exactly one change of
  // track has taken place.
  box.run(1.2);
  EXPECT_TRUE(box.audio->is_bgm_playing());
  EXPECT_EQ(box.audio->current_track_index(), 1 - first);
}

TEST_F(AudioMusicTest, MusicSwitchMutesAndStopsOrStartsATrack) {
  two_tracks();
  box.audio->set_music_volume(0.0);
  box.audio->start_bgm_fade_in(0.0);
  // Volume zero and the music switch are separate: here a track plays at the floor level with the
  // bus unmuted, while switching music off mutes the bus and also stops the track.
  EXPECT_DOUBLE_EQ(music_db(), -80.0);
  EXPECT_FALSE(box.audio->is_bus_muted("Music"));
  box.audio->set_music_volume(0.65);
  box.audio->set_music_enabled(false);
  EXPECT_TRUE(box.audio->is_bus_muted("Music"));
  EXPECT_FALSE(box.audio->is_bgm_playing());
  EXPECT_LT(rms(box.run(0.5)), 1e-6);
  box.audio->start_bgm_fade_in(0.0);  // music is off: no fade-in
  EXPECT_FALSE(box.audio->is_bgm_playing());
  // Switching on again starts a track by itself, with no fade-in call needed.
  box.audio->set_music_enabled(true);
  EXPECT_TRUE(box.audio->is_bgm_playing());
  EXPECT_GT(rms(box.run(0.5), at(0.1)), 0.01);
}

TEST(AudioServicesTest, TheServicesStartTheAudioSilentUnlessTold) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  AudioManager& audio = services.audio_manager();
  EXPECT_TRUE(audio.is_headless());
  audio.set_sfx_volume(0.4);
  // Read through the save manager's own profile store, which shows that Services hands the audio
  // that store as its preferences.
  EXPECT_DOUBLE_EQ(json::get_real(services.save_manager().profile_store().get_audio_settings(), "sfx_volume"), 0.4);
  // A frame must also run through without an audio output.
  services.process_frame();
}

}  // namespace
}  // namespace xianlu
