// Ending art, run backgrounds, the sect model, peers, reveal cards, the
// wanderer's remarks and the item taxonomy.

#include <gtest/gtest.h>

#include <set>

#include "core/log.h"
#include "core/md5.h"
#include "core/random.h"
#include "data/origin_backgrounds.h"
#include "data/peer_arc.h"
#include "data/reveal_definitions.h"
#include "data/sect_definitions.h"
#include "data/taxonomy_resolver.h"
#include "data/xu_commentary.h"
#include "event/breakthrough/breakthrough_event.h"
#include "endings/ending_art_resolver.h"
#include "support/test_env.h"
#include "endings/late_game_backgrounds.h"

namespace xianlu {
namespace {

namespace LGD = LateGameDefinitions;

// A content root holding only the listed images.
struct ImageRoot {
  // Every listed file gets the same three letters as its content, so these tests can turn only on
  // which paths exist, never on image data.
  explicit ImageRoot(std::initializer_list<const char*> images) : scoped(dir.path()) {
    for (const char* i : images) dir.write(i, "png");
  }
  // Must stay above `scoped`. Members are built in declaration order, so the directory exists
  // before its path is handed over, and on destruction the content root is released before the
  // directory goes.
  test::TempDir dir;
  test::ScopedContentRoot scoped;
};

// The counts are taken from the tables themselves. 98 ending types share 56 distinct slots, so a
// picture usually serves more than one type, and a new type or slot means changing these numbers
// too.
TEST(EndingArt, CandidatesOverridesTiersAndFallback) {
  EXPECT_EQ(LGD::ENDING_BACKGROUND_SLOT_BY_TYPE().size(), 98u);
  std::set<std::string_view> slots;
  for (const auto& [type, slot] : LGD::ENDING_BACKGROUND_SLOT_BY_TYPE()) slots.insert(slot);
  EXPECT_EQ(slots.size(), 56u);
  EXPECT_EQ(LGD::CONTENT_DEATH_ENDING_TYPES().size(), 35u);

  // Which files are left out matters as much as which are listed. Restoration has two versions so
  // that picking one can be seen, half-step has no `_f` twin, and there is no demonic picture at
  // all.
  ImageRoot root({"assets/ui/backgrounds/bg_ending_restoration_v1.png",
                  "assets/ui/backgrounds/bg_ending_restoration_v2.png",
                  "assets/ui/backgrounds/bg_ending_half_step_v1.png", "assets/ui/backgrounds/bg_ending_ascend_v3.png",
                  "assets/ui/backgrounds/bg_ending_ascend_v3_f.png"});
  // Both restoration versions exist, yet only v1 is expected: a type's variants are not simply
  // every version found on disk.
  EXPECT_EQ(EndingArtResolver::art_variants_for_type("royal_orphan_restored"),
            (std::vector<std::string>{"assets/ui/backgrounds/bg_ending_restoration_v1.png"}));
  const Json demon = Json::array({"魔道中人"});
  EXPECT_EQ(EndingArtResolver::art_variants_for_type("half_ascended", demon),
            (std::vector<std::string>{LGD::ENDING_BACKGROUND_FALLBACK}))
      << "the override replaces the half-step slot even when its images are missing";
  // The same type without the demon tag finds its own picture, which shows that the fallback above
  // came from the tag and not from a missing half-step image.
  EXPECT_EQ(EndingArtResolver::art_variants_for_type("half_ascended"),
            (std::vector<std::string>{"assets/ui/backgrounds/bg_ending_half_step_v1.png"}));
  EXPECT_EQ(EndingArtResolver::art_variants_for_type("ascended", demon).size(), 1u);
  // The candidate list is built from names alone. The v2 picture expected here is not under this
  // root, so checking for existence is left to the resolver.
  EXPECT_EQ(LGD::demon_ending_background_candidates("karma_tribulation_failed", demon).front(),
            "assets/ui/backgrounds/bg_ending_demonic_fall_v2.png");
  // The tags have to be an array. The same tag passed as a bare string matches nothing, and an
  // empty list means no override.
  EXPECT_TRUE(LGD::demon_ending_background_candidates("half_ascended", "魔道中人").empty());
  EXPECT_EQ(EndingArtResolver::art_variants_for_type("no_such_type"),
            (std::vector<std::string>{LGD::ENDING_BACKGROUND_FALLBACK}));
  // With the flag set, the v3 picture is replaced by its `_f` twin. The half-step picture has no
  // twin here, so its path comes back unchanged instead of pointing at a file that does not exist.
  EXPECT_EQ(EndingArtResolver::display_variants_for_type("ascended", true),
            (std::vector<std::string>{"assets/ui/backgrounds/bg_ending_ascend_v3_f.png"}));
  EXPECT_EQ(EndingArtResolver::display_path("assets/ui/backgrounds/bg_ending_half_step_v1.png", true),
            "assets/ui/backgrounds/bg_ending_half_step_v1.png");

  // The content tier has two pictures and the ending type chooses between them: heng_death takes
  // v2, ascended takes v1. Neither file is under this root, so the answer is a name only. An empty
  // tier gives an empty path.
  EXPECT_EQ(LGD::ending_tier_background("content", "heng_death"), "assets/ui/backgrounds/bg_ending_tier_content_v2.png");
  EXPECT_EQ(LGD::ending_tier_background("content", "ascended"), "assets/ui/backgrounds/bg_ending_tier_content_v1.png");
  EXPECT_EQ(LGD::ending_tier_background("", "heng_death"), "");
}

TEST(EndingArt, ThumbnailCacheName) {
  // Known digests are checked first because the file name below is compared with md5_hex itself.
  // Without them, a wrong digest would agree with itself and pass.
  EXPECT_EQ(md5_hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5_hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(md5_hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  const std::string path = "assets/ui/backgrounds/bg_ending_ascend_v1.png";
  const auto file = EndingArtResolver::thumbnail_cache_path(path);
  // The hashed key is the image path, a bar and the default size, so the name depends on both. The
  // `_v1.jpg` ending is added after hashing and is not part of the key.
  EXPECT_EQ(file.filename().string(), md5_hex(path + "|220x391") + "_v1.jpg");
  EXPECT_EQ(file.parent_path().filename().string(), "gallery_thumbs");
  // Another size gives another file, so thumbnails of one picture at two sizes do not overwrite
  // each other.
  EXPECT_NE(EndingArtResolver::thumbnail_cache_path(path, {100, 100}), file);
}

TEST(RunBackground, SectQualityDemonAndOrigin) {
  namespace OB = OriginBackgrounds;
  ImageRoot root({"assets/ui/backgrounds/bg_origin_sect_heaven_chosen.jpg", "assets/ui/backgrounds/bg_main_sect_sword.jpg",
                  "assets/ui/backgrounds/bg_main_sect_hermit.jpg", "assets/ui/backgrounds/bg_main_tianmo.jpg",
                  "assets/ui/backgrounds/bg_main_realm_ns_solid.jpg"});
  const std::string origin = "assets/ui/backgrounds/bg_origin_sect_heaven_chosen.jpg";
  // The origin's picture exists too, so this shows the sect's picture coming first. It needs the
  // sect among the tags and a low enough third argument: without the tag, or with 3 in place of 1,
  // the origin's picture returns.
  EXPECT_EQ(OB::get_run_background_path("sect_heaven_chosen", {"剑山宗"}, 1, "", "剑山宗"), OB::SECT_SWORD_BACKGROUND);
  EXPECT_EQ(OB::get_run_background_path("sect_heaven_chosen", {}, 1, "", "剑山宗"), origin) << "no longer a member";
  EXPECT_EQ(OB::get_run_background_path("sect_heaven_chosen", {"剑山宗"}, 3, "", "剑山宗"), origin);
  // The tags are the same in both calls and only the number differs. At 5 the demon picture wins,
  // while at 4 the 凝实婴成 tag decides, although the demon tag and its picture are both present.
  EXPECT_EQ(OB::get_run_background_path("sect_heaven_chosen", {"魔道中人", "凝实婴成"}, 5), OB::TIANMO_BACKGROUND);
  EXPECT_EQ(OB::get_run_background_path("sect_heaven_chosen", {"魔道中人", "凝实婴成"}, 4),
            "assets/ui/backgrounds/bg_main_realm_ns_solid.jpg");
  // No picture under this root is named for tomb_guardian, and the second argument is a Chinese
  // title where the other calls pass an id. Both end at the default.
  EXPECT_EQ(OB::get_background_path("tomb_guardian"), OB::DEFAULT_BACKGROUND);
  EXPECT_EQ(OB::get_background_path("天选之子"), OB::DEFAULT_BACKGROUND);
  EXPECT_EQ(OB::get_sect_flavor_class("梵音寺"), "temple");
  EXPECT_EQ(OB::get_sect_flavor_class("云梦谷"), "hermit");
  // A sect without a flavour class gives an empty string, not one of the other classes.
  EXPECT_EQ(OB::get_sect_flavor_class("血月殿"), "");
}

TEST(SectModel, OfficesRanksAndRecords) {
  namespace SD = SectDefinitions;
  EXPECT_EQ(SD::office_title("leader"), "宗主");
  // The word none, an empty string and an unknown office all give an empty title, so an
  // unrecognised office is not shown under its raw id.
  for (const char* none : {"none", "", "janitor"}) EXPECT_EQ(SD::office_title(none), "") << none;
  EXPECT_EQ(SD::highest_office(Json::array({"teaching_elder", "discipline_elder"})), "teaching_elder");
  // Leadership is an office and not a rank. A record ranked leader is rewritten as an elder
  // holding sect_leader, so its two titles differ: 长老 for the rank, 宗主 for the office.
  const Json leader = SD::normalize_affiliation(Json{{"rank", "leader"}});
  EXPECT_EQ(leader["rank"], "elder");
  EXPECT_EQ(leader["primary_office"], "sect_leader");
  EXPECT_EQ(leader["primary_office_title"], "宗主");
  EXPECT_EQ(leader["rank_title"], "长老");
  // The record is empty here, so the guest state and its title come from the tag alone.
  const Json guest = SD::normalize_affiliation(Json::object(), Json::array({"宗门客卿"}));
  EXPECT_EQ(guest["state"], "guest");
  EXPECT_EQ(guest["rank_title"], "客卿");
  // Three repairs in one call: tension 150 is clamped to 100, the rival's name is filled in from
  // its id, and the ally is cleared because one sect cannot be both rival and ally.
  const Json world = SD::normalize_world_state(
      Json{{"tension", 150}, {"rival_sect_id", "xueyue_hall"}, {"ally_sect_id", "xueyue_hall"}});
  EXPECT_EQ(world["tension"], 100);
  EXPECT_EQ(world["rival_sect_name"], "血月殿");
  EXPECT_EQ(world["ally_sect_id"], "");

  const Json who{{"name", "柳烟"}, {"origin_id", "rural"}, {"age", 19}};
  const Json profile = SD::get_definition("qingxiao_sword");
  ASSERT_FALSE(profile.empty());
  // Two calls with the same profile and person must agree, so the id and name have to be derived
  // from the input and not drawn at random.
  const Json a = SD::instantiate_definition(profile, who), b = SD::instantiate_definition(profile, who);
  EXPECT_EQ(a["instance_id"], b["instance_id"]);
  EXPECT_EQ(a["name"], b["name"]);
  // The id is the definition's id, an underscore and eight more characters: 15 + 8 = 23 here.
  EXPECT_EQ(json::get_string(a, "instance_id").size(), std::string("qingxiao_sword_").size() + 8);
  EXPECT_TRUE(SD::get_definition("").empty());
}

TEST(SectModel, ProfilesFileAndCandidates) {
  namespace SD = SectDefinitions;
  {
    // The inner block ends this content root before the next one is set. The reset follows the
    // swap so that profiles are read from the new root, and the log capture starts before the
    // first lookup because that lookup reports the missing file.
    test::TempDir empty;
    test::ScopedContentRoot root(empty.path());
    SD::reset_for_tests();
    LogCapture log;
    EXPECT_TRUE(SD::select_candidate(Json::object()).empty());
    EXPECT_TRUE(log.contains("SectDefinitions: missing assets/data/sects/sect_definitions.json"));
  }
  test::TempDir dir;
  dir.write(SD::SECT_DEFINITIONS_PATH,
            R"([{"id":"a","name":"甲宗"},{"id":"a","name":"重复"},7,{"id":"b","name":"乙门","entry_realms":[1]},)"
            R"({"id":"c","name":"丙谷","entry_realms":[0]}])");
  test::ScopedContentRoot root(dir.path());
  SD::reset_for_tests();
  // Of five entries, the second a and the bare 7 are dropped, which leaves a, b and c.
  EXPECT_EQ(SD::get_all_definitions().size(), 3u) << "a repeated id and a non-record are skipped";
  seed_global_rng(11);
  const Json mortal{{"name", "许青"}, {"realm", 0}};
  std::string last;
  // b asks for realm 1, so only a, which lists no entry realms, and c can be chosen. With an
  // immediate repeat ruled out, the six picks have to alternate between those two.
  for (int i = 0; i < 6; ++i) {
    const std::string id = json::get_string(SD::select_candidate(mortal), "id");
    EXPECT_NE(id, "b") << "a realm-1 sect does not take a mortal";
    EXPECT_NE(id, last) << "the last choice is left out while another qualifies";
    last = id;
  }
  const Json own{{"sect_affiliation", Json{{"sect_id", "a"}}}};
  // A member of a is not offered a as an outside sect. The draw is random, so it is repeated.
  for (int i = 0; i < 5; ++i) EXPECT_NE(SD::select_external_candidate(own)["id"], "a");
  // Clears the made-up sects so that a later test in the same process does not find them.
  SD::reset_for_tests();
}

TEST(PeerArc, SeededCastAndPivots) {
  Json c = Json::object();
  // The cast is returned and also stored under `peers` in the record passed in, which is why the
  // calls below start from fresh objects.
  const Json peers = peer_arc::generate_peers(c, 8, 5);
  std::set<std::string> first_seven;
  // The first seven peers each take a different arc; an eighth is asked for to go past that run.
  for (int i = 0; i < 7; ++i) first_seven.insert(peers[i]["arc"].get<std::string>());
  EXPECT_EQ(first_seven.size(), 7u);
  EXPECT_EQ(peers[5]["name"], "同辈甲");
  Json d = Json::object();
  EXPECT_EQ(peer_arc::generate_peers(d, 8, 5), peers);
  Json zero = Json::object(), neg = Json::object(), dflt = Json::object();
  EXPECT_EQ(peer_arc::generate_peers(zero, 3, 0), peer_arc::generate_peers(neg, 3, -4));
  // Seeds 0 and -4 give one cast, and 0 gives the same cast as 818, so both stand for that
  // default. `zero` is emptied again because the call above has already filled it.
  EXPECT_EQ(peer_arc::generate_peers(dflt, 3, 818), peer_arc::generate_peers(zero = Json::object(), 3, 0));
  Json empty = Json::object();
  EXPECT_TRUE(peer_arc::generate_peers(empty, 0).empty());
  // Asking for no peers still writes an empty array, so later readers find the key.
  EXPECT_EQ(empty["peers"], Json::array());

  Json r{{"peers", Json::array({Json{{"arc", "rival"}, {"fate", "alive"}, {"rel", Json{{"bond", 10}, {"enmity", 55}}}},
                                 Json{{"arc", "rival"}, {"fate", "died"}, {"rel", Json{{"bond", 10}, {"enmity", 70}}}}})}};
  // Befriending takes 40 off enmity, 55 to 15 here, and the living rival becomes a confidant. The
  // second peer is dead and starts at 70: the call still succeeds, but the arc stays rival.
  EXPECT_TRUE(peer_arc::pivot_befriend(r, 0));
  EXPECT_EQ(r["peers"][0]["rel"]["enmity"], 15);
  EXPECT_EQ(r["peers"][0]["arc"], "confidant");
  EXPECT_TRUE(peer_arc::pivot_befriend(r, 1));
  EXPECT_EQ(r["peers"][1]["arc"], "rival");
  // There are two peers, so index 2 is out of range and is refused with false.
  EXPECT_FALSE(peer_arc::pivot_break(r, 2));
  // Being alive is not a fate that can be imposed, and a peer who has already died takes no other.
  // Peer 0 is still alive at this point, so demonic is accepted.
  EXPECT_FALSE(peer_arc::interrupt_fate(r, 0, "alive"));
  EXPECT_FALSE(peer_arc::interrupt_fate(r, 1, "retired"));
  EXPECT_TRUE(peer_arc::interrupt_fate(r, 0, "demonic"));
  EXPECT_EQ(peer_arc::get_tribute_eligible(r).size(), 1u);
}

TEST(RevealCards, CatalogueCopiesAndShapes) {
  namespace RD = RevealDefinitions;
  Json one = RD::get_payload(RD::DEMON_PATH);
  // Emptying the returned payload must not reach the catalogue; the next lookup still has both
  // chips.
  one["chips"].clear();
  EXPECT_EQ(RD::get_payload(RD::DEMON_PATH)["chips"].size(), 2u);
  EXPECT_EQ(RD::get_payload(RD::MECH_ROYAL)["chips"].size(), 2u);
  for (const char* id : {RD::RARE_TAME, RD::RARE_TREASURE, RD::MECH_RURAL, RD::MECH_TIANJIAO})
    EXPECT_TRUE(RD::get_payload(id)["chips"].empty()) << id;
  std::set<std::string> lines;
  for (std::string_view id : RD::ALL_IDS) {
    const Json p = RD::get_payload(id);
    EXPECT_FALSE(json::get_string(p, "title").empty()) << id;
    EXPECT_FALSE(json::get_string(p, "icon_path").empty()) << id;
    const std::string line = p["line"];
    EXPECT_NE(line.find("——"), std::string::npos) << id;
    // A leftover `%s` would mean a placeholder shown to the player as it stands.
    EXPECT_EQ(line.find("%s"), std::string::npos) << id;
    lines.insert(line);
  }
  // The set drops duplicates, so 17 also proves that no two cards share a line.
  EXPECT_EQ(lines.size(), 17u);
  EXPECT_TRUE(RD::get_payload("nope").empty());
  EXPECT_FALSE(RD::has_id("nope"));
}

TEST(XuCommentary, RemarkPerGateAndTheRoadHome) {
  std::set<std::string> notes;
  for (const char* t : {"qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation"})
    notes.insert(XuCommentary::note_for(t));
  // Repeated remarks would collapse in the set, so five entries mean that each gate has its own.
  EXPECT_EQ(notes.size(), 5u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(XuCommentary::note_for("qi").rfind("论门：", 0), 0u);
  EXPECT_EQ(XuCommentary::note_for("").rfind("论归途：", 0), 0u);
  // A type without a remark of its own gets the same text as an empty one, the road home.
  EXPECT_EQ(XuCommentary::note_for("tribulation"), XuCommentary::note_for(""));
  EXPECT_EQ(breakthrough_origin_view().xu_commentary_for("golden_core"), XuCommentary::note_for("golden_core"))
      << "the void-root return reads the remarks without an origin view of its own";
}

TEST(Taxonomy, OverridesRoleListsAndSwordIntent) {
  EXPECT_EQ(TaxonomyResolver::resolve_item("紫霄神剑")["lineage"], "sword") << "override beats the role list";
  const Json demon = TaxonomyResolver::resolve_item("噬血钉");
  EXPECT_EQ(demon["lineage"], "heresy");
  EXPECT_EQ(demon["func_main"], "attack");
  // 护身符 has an empty lineage, which differs from the word none given below when nothing can be
  // loaded. Callers have to expect both.
  EXPECT_EQ(TaxonomyResolver::resolve_item("护身符")["lineage"], "");
  EXPECT_EQ(TaxonomyResolver::resolve_item("无名之物")["func_main"], "none");
  EXPECT_EQ(TaxonomyResolver::resolve_skill("no_such")["category"], "spell");

  Json c = Json::object();
  EXPECT_EQ(sword_intent::get_realm(c), 0);
  sword_intent::feed_possession(c, 3);
  EXPECT_EQ(sword_intent::get_realm(c), 1);
  // The gain does not grow steadily with depth: layer 3 gives 2, layer 4 gives 3, and the others,
  // layer 5 included, give 1. Each pass uses a fresh record so that the gains do not add up.
  for (int layer : {1, 2, 3, 4, 5}) {
    Json d = Json::object();
    sword_intent::feed_delve(d, layer);
    EXPECT_EQ(sword_intent::get_sword_intent(d), layer == 3 ? 2 : layer == 4 ? 3 : 1) << layer;
  }
  // The same three possessions are counted twice, 2 here and 1 under the empty root below, so the
  // count depends on the loaded taxonomy as well as on names.
  c["possessions"] = Json::array({Json{{"content_type", "talismans"}, {"name", "裂空神刃"}},
                                  Json{{"content_type", "skills"}, {"name", "青莲剑诀"}},
                                  Json{{"content_type", "pills"}, {"name", "剑心丹"}}});
  EXPECT_EQ(sword_intent::count_sword_possessions(c), 2);

  test::TempDir empty;
  // No reset follows this swap, unlike in the sect tests, so the resolver has to notice the new
  // root by itself.
  test::ScopedContentRoot none(empty.path());
  EXPECT_EQ(TaxonomyResolver::resolve_item("紫霄神剑"), (Json{{"func_main", "none"}, {"element", "none"}, {"lineage", "none"}}));
  EXPECT_EQ(sword_intent::count_sword_possessions(c), 1) << "without a registry only 剑 in a talisman's name counts";
}

}  // namespace
}  // namespace xianlu
