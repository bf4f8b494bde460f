/*
 * Compile-time data for the event scheduler: no functions, no mutable state, only constants and
 * the small row types some of them use. Most entries are event ids, tags held by a cultivator,
 * limits or player-facing texts, and the readers supply the logic. Two conventions join the
 * groups. Realms are numbered 0 to 5, and many arrays are laid out so that the realm number, or
 * the realm minus an offset, picks the entry; realm keys come in a long spelling ("foundation")
 * and a short one ("fd"), which do not match each other. Where a table is a walk list, the order
 * of its rows is part of its meaning.
 */
#pragma once
// The scheduler's fixed tables: card ids, texts, tunings and the rows of the
// fixed-card arcs, grouped by the part of the scheduler that reads them.
// `EventScheduler` inherits them, so callers keep naming them
// `EventScheduler::NAME`.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace xianlu {

// All members are static, so inheriting this struct adds no data to an object. Static constexpr
// members are implicitly inline since C++17, so none needs a definition in a source file. Array
// sizes are written by hand: an extra entry fails to compile, but one entry too few compiles and
// leaves an empty string or zeroed row at the end. Change the size together with the list.
struct EventSchedulerTables {
  // The quiet-year card and the draw rules of the realm pools.
  static constexpr const char* FALLBACK_EVENT_ID = "event:v19.fallback";
  static constexpr std::int64_t SILENT_STREAK_CAP = 3;
  static constexpr std::int64_t NAME_ECHO_CAP = 2;
  // The tag of a cultivator who gave up the Dao; only a few sources still speak to one.
  static constexpr std::string_view RETIREE_TAG = "散功归凡";
  // Written by hand and not derived from any list in this struct, so it has to change whenever the
  // number of injectors does. The type is std::size_t so that it can serve directly as an array
  // bound.
  static constexpr std::size_t INJECTOR_COUNT = 76;
  // Restarts within one request nest at most this deep; a source that keeps
  // restarting would otherwise never let the request end.
  static constexpr int MAX_RESTART_DEPTH = 12;
  // Kinds whose combat amounts scale by the current realm, and the stage of each realm.
  static constexpr std::array<std::string_view, 9> MECH_INJECT_KINDS = {
      "herb", "incense", "homeland", "resolve", "market", "hunt", "clan", "cangzhuo", "skill_practice"};
  // Position is the realm number: 0 is "mortal", 3 is "golden_core", 5 is "spirit_transformation".
  // Check the range before indexing, since operator[] on std::array does not. These are the long
  // spellings, so they never equal the short keys in ORIGIN_BEAT_REALM_KEYS beyond "mortal" and
  // "qi".
  static constexpr std::array<std::string_view, 6> MECH_REALM_STAGES = {
      "mortal", "qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation"};

  // --- injector table
  // The kinds a retiree still sees, in their fixed order.
  static constexpr std::array<std::string_view, 15> RETIREE_KEEP_INJECTORS = {
      "opening",         "first_whisper", "injury_recovery",   "breakthrough_ripples", "lifespan_stage",
      "ending_epilogue", "theme_tree",    "tree_due",          "sutra_choice",         "demon_path_choice",
      "demon_warning",   "demon_path",    "breakthrough_roll", "breakthrough_card",    "egg_offer"};

  // --- Text pipeline and identity placeholders
  static constexpr const char* FRESH_SKILL_NAME_PLACEHOLDER = "{fresh_skill_name}";
  // The braces belong to the token. Replacing the constant as a whole removes them too, while
  // searching for the bare word would leave a pair of braces in the player's text.
  static constexpr const char* HIGH_SECT_NAME_PLACEHOLDER = "{high_sect_name}";
  static constexpr const char* ALLIANCE_NAMES_PLACEHOLDER = "{alliance_names}";
  static constexpr const char* MUTANT_GRANT_EVENT_ID = "event:v19.qi.sect.grant.mutant";

  // --- breakthrough queue, cards and the realm chain slots (breakthrough_queue.cpp, chain_slots.cpp)
  static constexpr std::int64_t MIN_REALM_TURNS_FIRST_BREAKTHROUGH = 12;
  static constexpr std::int64_t MIN_REALM_TURNS_BEFORE_BREAKTHROUGH = 8;
  // Counted in events, whereas the two minimums above are counted in realm turns. The numbers 5, 8
  // and 12 therefore cannot be compared with one another or folded into one check.
  static constexpr std::int64_t BREAKTHROUGH_MIN_GAP_EVENTS = 5;
  // Like many ids here this is a const char*, so == between two of them compares addresses and not
  // text. Turn at least one side into a std::string_view or std::string before comparing.
  static constexpr const char* BREAKTHROUGH_ROLL_EVENT_ID = "event:v19.breakthrough_roll";
  // The four ceremony markers are spelled out because no realm table here can generate them.
  // "foundation" would fit the pattern, but the others use "core", "nascent" and "spirit", where
  // MECH_REALM_STAGES has "golden_core", "nascent_soul" and "spirit_transformation". They also
  // lack the "event:" prefix, so they do not have the form of the event ids.
  static constexpr const char* FOUNDATION_CEREMONY_SENTINEL = "v19_foundation_ceremony_complete";
  static constexpr const char* CORE_CEREMONY_SENTINEL = "v19_core_ceremony_complete";
  static constexpr const char* NASCENT_CEREMONY_SENTINEL = "v19_nascent_ceremony_complete";
  static constexpr const char* SPIRIT_CEREMONY_SENTINEL = "v19_spirit_ceremony_complete";
  static constexpr std::int64_t CHAIN_COOLDOWN_MAX_BEATS = 2;
  // Uses the short realm keys. Testing a long name such as "foundation" against this list finds
  // nothing, and the cap would silently not apply to that realm.
  static constexpr std::array<std::string_view, 2> CHAIN_COOLDOWN_CAPPED_REALMS = {"qi", "fd"};

  // --- the golden-core realm's lines (upper/gc_lines.cpp)
  static constexpr const char* GC_LAST_STAND_PROMPT_ID = "event:v19.gc.last.prompt";

  // --- the nascent-soul realm's lines and abilities (upper/ys_lines.cpp, upper/ys_shentong.cpp)
  static constexpr const char* YS_LAST_STAND_PROMPT_ID = "event:v19.ys.last.prompt";
  static constexpr double SHENTONG_ECHO_RATIO = 0.62;
  static constexpr std::size_t SHENTONG_PRESENT_COUNT = 3;
  // Listed by name because no common character marks them: "斩念灭魂" and "断岳听雷" do not contain "剑",
  // so a search for that character would miss two of the six. Matching is by exact bytes, so a
  // renamed ability has to be renamed here as well.
  static constexpr std::array<std::string_view, 6> SWORD_SHENTONG_NAMES = {"剑破万法", "斩念灭魂", "心剑合一",
                                                                           "一剑开天", "断岳听雷", "万剑归宗"};
  // The realm tribulations in the order they are tested.
  static constexpr std::array<std::string_view, 4> YS_KALPA_KINDS = {"demon", "decay", "challenge", "heaven"};
  static constexpr const char* SHENTONG_DEFAULT_TEXT = "神念与天地相接的一刹，识海深处，有什么睁开了眼。";
  static constexpr const char* SHENTONG_DEFAULT_RESULT_TEXT = "这门神通从此归你所有，斗法时又多了一手。";
  // Whole alternative texts, one of which is enough for a card. A fourth needs the array size
  // raised to 4, and a random index should be taken from size() so that it follows along.
  static constexpr std::array<std::string_view, 3> SHENTONG_ECHO_TEXTS = {
      "识海里那几点当年错过的微光，今日又亮了起来，静静悬着，等你伸手。",
      "闭关第七日，识海深处忽有旧光复燃——都是上回觉醒时擦肩而过的，如今一一停在你掌边。",
      "元婴睁眼，望见识海边缘几点熟悉的光。当年未及握住的，此刻重又亮起，等你去取。"};

  // --- the top realm's tribulation (upper/tribulation_cards.cpp)
  static constexpr const char* TRIBULATION_ROLL_EVENT_ID = "event:v19.tribulation.roll";

  // --- the spirit-transformation realm's lines (upper/st_lines.cpp, upper/st_daoze.cpp)
  static constexpr const char* DAOZE_PATH = "assets/data/v19/daoze.json";
  static constexpr const char* ST_DAOZE_EVENT_ID = "event:v19.st.daoze";
  // The ids count from 1 but the array from 0: index 0 holds "farewell.1.open" and index 2 holds
  // "farewell.3.open". Using the number from the id as an index would skip the first and run past
  // the end with the third.
  static constexpr std::array<std::string_view, 3> ST_FAREWELL_OPEN_IDS = {
      "event:v19.st.farewell.1.open", "event:v19.st.farewell.2.open", "event:v19.st.farewell.3.open"};
  static constexpr const char* ST_NINGSHEN_OPEN_ID = "event:v19.st.ningshen.open";
  static constexpr const char* ST_NINGSHEN_FINAL_ID = "event:v19.st.ningshen.final";
  // As with SWORD_SHENTONG_NAMES, the text alone does not identify the group: "斩因断果" has no "剑" in
  // it, so only membership in this list tells.
  static constexpr std::array<std::string_view, 5> SWORD_DAOZE_NAMES = {"一剑证道", "剑照九霄", "剑合太一",
                                                                       "剑不空出", "斩因断果"};
  // Signed, while the matching SHENTONG_PRESENT_COUNT is a std::size_t. Comparing this one with a
  // container's size() mixes signed and unsigned, so cast one side on purpose, most of all if a
  // subtraction could go below zero.
  static constexpr std::int64_t DAOZE_PRESENT_COUNT = 3;
  // Window lines start at this counted pass and come 3 to 5 passes apart; at most two are karma echoes.
  static constexpr std::int64_t ST_WINDOW_FIRST_PASS = 3;
  // With the first line on pass 3, the second falls on passes 6 to 8 and the third on passes 9 to
  // 13. The minimum must not exceed ST_WINDOW_SPACING_MAX, or a draw between the two has no valid
  // range.
  static constexpr std::int64_t ST_WINDOW_SPACING_MIN = 3;
  static constexpr std::int64_t ST_WINDOW_SPACING_MAX = 5;
  static constexpr std::size_t ST_WINDOW_MAX_KARMA = 2;
  static constexpr const char* DAOZE_DEFAULT_RESULT_TEXT = "这一条道则刻进了心里。从今往后，天地在你眼中又多了一重意思。";

  // --- sect entry and the pending sect cards (src/event/sect/sect_entry.cpp)
  static constexpr const char* SECT_ENTRY_EVENT_ID = "event:v19.qi.sect.entry";
  // SECT_ENTRY_EVENT_ID is the beginning of this id and of the ".mutant" one, so a prefix test
  // with it accepts these variants too. Compare for equality when only the plain entry is meant.
  static constexpr const char* SECT_ENTRY_EVENT_ID_TIANJIAO = "event:v19.qi.sect.entry.tianjiao";
  static constexpr const char* SECT_ENTRY_EVENT_ID_MUTANT = "event:v19.qi.sect.entry.mutant";
  // Holds the plain entry and five variants, but not SECT_ENTRY_EVENT_ID_TIANJIAO. A membership
  // test is therefore false for the heaven-chosen entry, which has to be handled on its own where
  // it matters.
  static constexpr std::array<std::string_view, 6> SECT_ENTRY_GENERIC_IDS = {
      "event:v19.qi.sect.entry",       "event:v19.qi.sect.entry.mutant", "event:v19.qi.sect.entry.pure",
      "event:v19.qi.sect.entry.heaven", "event:v19.qi.sect.entry.void",  "event:v19.qi.sect.entry.mystic"};
  static constexpr const char* SECT_SECOND_CHANCE_EVENT_ID = "event:v19.qi.sect.open.05";
  static constexpr const char* SECT_TRIO_EVENT_ID = "event:v19.qi.sect.trio.01";
  static constexpr int SECT_TRIO_MAX_GUARD_ROUNDS = 5;
  static constexpr const char* GC_SECT_POACH_OPEN_ID = "event:v19.gc.sect.poach.open";
  // An array of pairs, not a map: a lookup walks it and can come back with nothing. "orange" gives
  // the ".high" head and "purple" the head without a suffix. For a tier such as "blue" no row
  // matches, which leaves FD_SECT_APPOINTMENT_HEAD_DEFAULT.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> FD_SECT_APPOINTMENT_HEAD_BY_TIER = {
      {{"orange", "event:v19.fd.sect.appointment.high"}, {"purple", "event:v19.fd.sect.appointment"}}};
  static constexpr const char* FD_SECT_APPOINTMENT_HEAD_DEFAULT = "event:v19.fd.sect.appointment.low";
  // The same three ids as the two tier rows and the default, gathered so that a card can be
  // recognised as an appointment head whatever tier chose it. An id changed in one place has to be
  // changed in the other.
  static constexpr std::array<std::string_view, 3> FD_SECT_APPOINTMENT_HEAD_IDS = {
      "event:v19.fd.sect.appointment.high", "event:v19.fd.sect.appointment", "event:v19.fd.sect.appointment.low"};

  // --- the mortal road and the qi realm's checks (src/event/road/)
  static constexpr const char* LAST_STAND_PROMPT_EVENT_ID = "event:v19.qi.last.prompt";
  static constexpr std::string_view SANXIU_TAG = "散修";
  // History entries between two whisper cards.
  static constexpr std::int64_t FIRST_WHISPER_MIN_SPACING_EVENTS = 3;
  static constexpr const char* SUTRA_CHOICE_EVENT_ID = "event:v19.relic.nameless_sutra_choice";
  static constexpr const char* EGG_OFFER_EVENT_ID = "event:v19.relic.egg_offer";
  // The two literals are joined by the compiler with nothing between them, so punctuation at the
  // break has to be inside the quotes. This text is the one that reveals the boiled egg to be a
  // foundation pill.
  static constexpr const char* EGG_OFFER_TEXT_FULL =
      "冲关在即，你摸出包袱里那枚揣了多年的煮鸡蛋——当年路边那位老丈硬塞给你的。蛋壳底下隐隐透出一层温润的光，"
      "你这才看明白：这哪里是什么鸡蛋，分明是一枚上品筑基丹，只是裹了层蛋壳的模样。现在吃，还是留着？";
  // Only asks whether to eat the egg this time and does not say what it is. It makes sense only to
  // a player who has already seen EGG_OFFER_TEXT_FULL, so the long version has to come first. The
  // result texts are split into the same FULL and REPEAT pairs.
  static constexpr const char* EGG_OFFER_TEXT_REPEAT = "那枚煮鸡蛋还在包袱里，温温的。这一回冲关，吃不吃？";
  static constexpr const char* EGG_OFFER_RESULT_USE_FULL =
      "蛋壳一剥开，一股温厚的药力直沉丹田，把经脉里的躁气压得服服帖帖。这一回冲关，你心里多了几分底。";
  static constexpr const char* EGG_OFFER_RESULT_KEEP_FULL =
      "你把它重新包好，贴身收着。这样的好东西，留到最难的那一关再用也不迟。";
  static constexpr const char* EGG_OFFER_RESULT_USE_REPEAT = "你剥开蛋壳吃了下去，药力缓缓化开，冲关的把握又添了几分。";
  static constexpr const char* EGG_OFFER_RESULT_KEEP_REPEAT = "你又把它收了回去。还不到时候。";

  // --- the foundation realm: pool draw, chain presenter and phase checks (src/event/sect/fd_lines.cpp)
  static constexpr const char* FD_LAST_STAND_PROMPT_ID = "event:v19.fd.last.prompt";
  // Left by the answer that accepts the realm as the last one: no next realm is sought
  // after it (no assists, no last stand). A new realm lifts it.
  static constexpr const char* FATE_ACCEPTED_TAG = "认命安度";
  static constexpr const char* FD_TIANJIAO_FAME_OPEN_ID = "event:v19.fd.tianjiao.fame.open";
  static constexpr std::int64_t FAME_OPEN_EXPECTATION_GATE = 3;
  // There is no dot at the end, so a prefix test accepts both ids that go on with ".something" and
  // ids that add characters straight after "fd". FD_SPOUSE_OPEN_PREFIX does end in a dot and
  // therefore matches only ids with a further part.
  static constexpr const char* FD_GRIT_TALENT_PREFIX = "event:v19.talent.low.grit.fd";
  static constexpr const char* FD_SPOUSE_OPEN_PREFIX = "event:v19.fd.spouse.";
  // Line -> home origin ("" for any origin) -> pool, in the order the lines are tried.
  struct FdHomeLane {
    std::string_view line;
    // Test for the empty value before comparing. A plain equality check would turn the "any
    // origin" row into one that fits only a cultivator whose origin is empty.
    std::string_view home_origin;
    std::string_view pool;
  };
  // A "rural" cultivator fits two rows, the mystic realm one and the rural one, and the mystic
  // realm is tried first because it stands first. Do not swap line and origin: they are spelled
  // alike only for "hanmen" and "rural", while "clan" goes with "clan_branch" and "tianjiao" with
  // "sect_heaven_chosen". Each pool is "fd_" plus the line.
  static constexpr std::array<FdHomeLane, 9> FD_HOME_LANE_ORIGIN = {{
      {"mystic_realm", "", "fd_mystic_realm"},
      {"clan", "clan_branch", "fd_clan"},
      {"hanmen", "hanmen", "fd_hanmen"},
      {"exile", "exile_people", "fd_exile"},
      {"rural", "rural", "fd_rural"},
      {"medicine", "medicine_child", "fd_medicine"},
      {"daoist", "daoist_disciple", "fd_daoist"},
      {"royal", "royal_orphan", "fd_royal"},
      {"tianjiao", "sect_heaven_chosen", "fd_tianjiao"},
  }};

  // --- Dao titles and demon titles (src/event/sect/dao_titles.cpp)
  static constexpr const char* DAO_TITLES_PATH = "assets/data/v19/dao_titles.json";
  static constexpr const char* GC_DAOHAO_EVENT_ID = "event:v19.gc.daohao";
  static constexpr const char* YS_DAOHAO_UP_EVENT_ID = "event:v19.ys.daohao_up";
  static constexpr const char* ST_DAOHAO_UP_EVENT_ID = "event:v19.st.daohao_up";
  static constexpr const char* ST_DEMON_TITLE_EVENT_ID = "event:v19.st.demon_title";
  static constexpr const char* DAO_HAO_DEFAULT_TEXT = "大道初成之日，当有一个配得上这一日的好名字。";
  // Takes exactly one string for its "%s". Under printf rules that must be a null-terminated char
  // pointer: pass c_str() of a std::string, since the data() of a std::string_view need not end in
  // a null.
  static constexpr const char* DAO_HAO_RESULT_TEXT = "自今日起，世人只知『%s』之名。";
  static constexpr const char* DAO_TITLE_UPGRADE_TITLE = "新号告天";
  static constexpr const char* DAO_TITLE_UPGRADE_RESULT_TEXT = "自此，世间称你%s。";
  static constexpr const char* DAO_TITLE_UPGRADE_BUTTON = "告天改号";
  static constexpr const char* DEMON_TITLE_DEFAULT_TEXT = "魔潮翻涌，万千魔头齐声呼喝——喊的不是你的名字，是你的座次。";
  static constexpr const char* DEMON_TITLE_RESULT_TEXT = "自今日起，天魔境中只认『%s』之名。";
  static constexpr const char* DEMON_TITLE_REFUSE_BUTTON = "不换旧号";
  static constexpr const char* DEMON_TITLE_REFUSE_DEFAULT_TEXT =
      "你把那卷空名册推了回去。魔域从不问旧号新名，名号从来是拳头撑起来的。";
  static constexpr std::array<std::string_view, 3> DEMON_TITLE_SUBS = {"xiongwei", "zhengming", "moxin"};

  // --- the demon path (src/event/demon/demon_cards.cpp)
  static constexpr const char* DEMON_FILLER_PATH = "assets/data/v19/demon_filler.json";
  static constexpr std::int64_t DEMON_FILLER_PER_RUN_CAP = 1;
  static constexpr std::size_t DEMON_FILLER_DEDUP_WINDOW = 3;
  // Realm 4 in the shared numbering, which is "nascent_soul" in the long spelling and "ys" in the
  // short one. It is an index and not a count of realms passed.
  static constexpr int DEMON_ADVANCE_MIN_REALM_INDEX = 4;
  static constexpr const char* DEMON_FINAL_CARD_EVENT_ID = "event:v19.demon.final_card";
  static constexpr const char* DEMON_ASCEND_FALLBACK_EVENT_ID = "event:v19.demon.ascend_fallback";
  static constexpr const char* DEMON_PATH_CHOICE_EVENT_ID = "event:v19.demon_path.choice";
  static constexpr std::string_view DEMON_ASK_HEAVEN_TAG = "魔心问天";
  static constexpr std::string_view YS_SHENTONG_CHAIN_ID = "event:v19.ys.shentong";
  // YS_SHENTONG_CHAIN_ID is the beginning of this id. With prefix tests, try the echo first,
  // otherwise every echo card is taken for an ordinary one; with equality the order does not
  // matter.
  static constexpr std::string_view YS_SHENTONG_ECHO_CHAIN_ID = "event:v19.ys.shentong.echo";

  // --- skill practice (src/event/tree/skill_practice.cpp)
  static constexpr const char* SKILL_PRACTICE_EVENT_ID = "event:v19.skill_practice";
  // The card's text when no stage text is drawn; "%s" is the skill's name.
  static constexpr const char* SKILL_PRACTICE_DEFAULT_TEXT = "你将《%s》从头温习了一遍，几处旧日想不通的关窍豁然贯通，功法又进了一层。";

  // --- the heaven-chosen, loose-cultivator and sect-war arcs (src/event/tree/story_arcs.cpp)
  struct ArcRow {
    std::string_view id;
    // Compared as a complete tag. The text has to equal, byte for byte, the tag some other card or
    // outcome gives, so renaming a tag means changing both ends.
    std::string_view require_tag;
  };
  struct TianjiaoArcRow {
    std::string_view id;
    // The realm number repeats what the id already says: "qi" rows carry 1, "fd" 2, "gc" 3 and
    // "ys" 4. Nothing ties the two together, so a new row has to be given both correctly.
    int realm;
    std::string_view require_tag;
  };
  // These two openings are kept apart from TIANJIAO_ARC_IDS, which holds what comes later. The
  // first one also begins with TIANJIAO_CONTEST_PREFIX, so a prefix test is true for the opening
  // as well as for the three contest rounds.
  static constexpr std::array<std::string_view, 2> QI_TIANJIAO_BEAT_IDS = {"event:v19.qi.tianjiao.dabi.open",
                                                                           "event:v19.qi.tianjiao.hostile.seed"};
  // The contest's rounds among the rows: they follow its opening card by card.
  static constexpr std::string_view TIANJIAO_CONTEST_PREFIX = "event:v19.qi.tianjiao.dabi.";
  // Not sorted by realm: the two realm 2 rows stand last, behind realms 3 and 4. A reader has to
  // check the realm of each row and must not stop at the first one that is too high. The first
  // three rows are the contest, in playing order: round, final, reward. Realms 0 and 5 have no
  // rows.
  static constexpr std::array<TianjiaoArcRow, 15> TIANJIAO_ARC_IDS = {{
      {"event:v19.qi.tianjiao.dabi.round", 1, "大比揭榜"},
      {"event:v19.qi.tianjiao.dabi.final", 1, "大比连胜"},
      {"event:v19.qi.tianjiao.dabi.reward", 1, "魁首"},
      {"event:v19.qi.tianjiao.hostile.simmer", 1, "天骄宿敌"},
      {"event:v19.qi.tianjiao.mentor.exam", 1, ""},
      {"event:v19.qi.tianjiao.unburden.seed", 1, ""},
      {"event:v19.gc.tianjiao.yibo", 3, "真传弟子"},
      {"event:v19.gc.tianjiao.seats", 3, ""},
      {"event:v19.gc.tianjiao.echo.teahouse", 3, ""},
      {"event:v19.gc.tianjiao.alliance.summon", 3, "盛名之证"},
      {"event:v19.gc.tianjiao.alliance.triumph", 3, "仙盟扬名"},
      {"event:v19.ys.tianjiao.echo.register", 4, ""},
      {"event:v19.ys.tianjiao.echo.founding", 4, ""},
      {"event:v19.fd.tianjiao.sect.open", 2, ""},
      {"event:v19.fd.tianjiao.rival.open", 2, "天骄宿敌"},
  }};
  static constexpr std::array<ArcRow, 8> SANXIU_QI_ARC_IDS = {{
      {"event:v19.qi.sanxiu.01.open", ""}, {"event:v19.qi.sanxiu.02", ""}, {"event:v19.qi.sanxiu.03", ""},
      {"event:v19.qi.sanxiu.04", ""},      {"event:v19.qi.sanxiu.05", ""}, {"event:v19.qi.sanxiu.06", ""},
      {"event:v19.qi.sanxiu.07", ""},      {"event:v19.qi.sanxiu.08", ""},
  }};
  // Only the fifth card names a tag, and the sixth does not repeat it. A cultivator without "小有凶名"
  // can therefore be held back at the fifth card while meeting the tag condition of the sixth.
  static constexpr std::array<ArcRow, 6> SANXIU_FD_ARC_IDS = {{
      {"event:v19.fd.sanxiu.01.open", ""}, {"event:v19.fd.sanxiu.02", ""}, {"event:v19.fd.sanxiu.03", ""},
      {"event:v19.fd.sanxiu.04", ""},      {"event:v19.fd.sanxiu.05", "小有凶名"}, {"event:v19.fd.sanxiu.06", ""},
  }};
  // Three series in one table: four "a" cards, four "b" cards and a single "c" card. Two rows end
  // in ".open", so that suffix does not mark only the start of the table.
  static constexpr std::array<ArcRow, 9> SANXIU_GC_ARC_IDS = {{
      {"event:v19.gc.sanxiu.a01.open", ""}, {"event:v19.gc.sanxiu.a02", ""}, {"event:v19.gc.sanxiu.a03", ""},
      {"event:v19.gc.sanxiu.a04", ""},      {"event:v19.gc.sanxiu.b01.open", ""}, {"event:v19.gc.sanxiu.b02", ""},
      {"event:v19.gc.sanxiu.b03", ""},      {"event:v19.gc.sanxiu.b04", ""}, {"event:v19.gc.sanxiu.c01", ""},
  }};
  // The numbers in the ids go from s04 to s06, so from the fifth row on they no longer equal the
  // position plus one: index 4 holds s06. Look cards up by id and do not compute the id from the
  // index.
  static constexpr std::array<ArcRow, 6> SANXIU_YS_ARC_IDS = {{
      {"event:v19.ys.sanxiu.s01.open", ""}, {"event:v19.ys.sanxiu.s02", ""}, {"event:v19.ys.sanxiu.s03", ""},
      {"event:v19.ys.sanxiu.s04", ""},      {"event:v19.ys.sanxiu.s06", "盟会之人"},
      {"event:v19.ys.sanxiu.s07", "名动天下"},
  }};
  // The first four cards ask for no tag and the last three for "参战记名", so the later ones are
  // reserved for those the war has recorded. SECT_WAR_ARC_DEMONIC has the same shape and the same
  // tag.
  static constexpr std::array<ArcRow, 7> SECT_WAR_ARC_RIGHTEOUS = {{
      {"event:v19.ys.sect.warfront.levy", ""},  {"event:v19.ys.sect.warfront.vigil", ""},
      {"event:v19.ys.sect.warfront.hold", ""},  {"event:v19.ys.sect.warfront.breach", ""},
      {"event:v19.ys.sect.warfront.rescue", "参战记名"}, {"event:v19.ys.sect.warfront.merit", "参战记名"},
      {"event:v19.ys.sect.warfront.fallen", "参战记名"},
  }};
  // Shares the "event:v19.ys.sect.warfront." beginning with the righteous table, but no complete
  // id. The side of a card can be told only by which table contains it, never by its prefix.
  static constexpr std::array<ArcRow, 7> SECT_WAR_ARC_DEMONIC = {{
      {"event:v19.ys.sect.warfront.banner", ""}, {"event:v19.ys.sect.warfront.omen", ""},
      {"event:v19.ys.sect.warfront.storm", ""},  {"event:v19.ys.sect.warfront.sway", ""},
      {"event:v19.ys.sect.warfront.grain", "参战记名"}, {"event:v19.ys.sect.warfront.spoils", "参战记名"},
      {"event:v19.ys.sect.warfront.bones", "参战记名"},
  }};
  static constexpr std::array<std::string_view, 7> SECT_WAR_ENLIST_TAGS = {"宗门执事", "宗门长老", "太上长老", "代掌门户",
                                                                           "首席长老", "在世祖师", "清修弟子"};

  // --- demon lure, warning and death card (src/event/demon/demon_lure.cpp)
  static constexpr const char* DEMON_WARNINGS_PATH = "assets/data/v19/demon_warnings.json";
  static constexpr const char* DEMON_DEATH_CARDS_PATH = "assets/data/v19/demon_death_cards.json";
  // "黑市污点" also stands in EXILE_DOOM_CAUSE_TAGS. One held tag can thus count for the lure and for
  // the exile's doom, and renaming it here alone would separate the two.
  static constexpr std::array<std::string_view, 6> DEMON_LURE_KEY_TAGS = {"逆天而行", "焚炎噬根", "幽澜溃钰",
                                                                         "凡骨生光", "血祭",     "黑市污点"};
  static constexpr double DEMON_LURE_VARIANT_BAND = 0.09;
  static constexpr double DEMON_LURE_DIRE_BAND = 0.35;
  static constexpr const char* DEMON_LURE_FD_EVENT_ID = "event:v19.demon.fd.lure";
  static constexpr const char* DEMON_LURE_GC_EVENT_ID = "event:v19.demon.gc.lure";
  // This id and the four after it lie under their own sect or origin groups, not under
  // "event:v19.demon.". A filter on that prefix misses them, so they have to be compared by name.
  static constexpr const char* DEMONIC_SECT_LURE_FD_EVENT_ID = "event:v19.fd.sect.masters";
  static constexpr const char* DEMONIC_SECT_LURE_GC_EVENT_ID = "event:v19.gc.sect.masters";
  static constexpr const char* HANMEN_DEMON_EVENT_ID = "event:v19.fd.hanmen.mosound";
  static constexpr const char* RURAL_KNIFE_EVENT_ID = "event:v19.fd.rural.knife";
  static constexpr const char* MEDICINE_TOXIC_EVENT_ID = "event:v19.fd.medicine.toxic";
  static constexpr const char* DEMON_LURE_MILD_FD_TITLE = "夜半魔音";
  static constexpr const char* DEMON_LURE_MILD_GC_TITLE = "夜半魔约";
  static constexpr const char* DEMON_LURE_MILD_FD_TEXT =
      "这一夜吐纳格外滞涩。洞府石壁里渗出一缕黑雾，有个声音贴着你耳根问：规矩之外那条路，你要不要看一眼？"
      "黑暗里，有什么东西在等你点头。";
  static constexpr const char* DEMON_LURE_MILD_GC_TEXT =
      "炉中丹火忽然弱了下去，地火深处爬上来一缕墨色的火苗。那声音说：规矩之外的路，一直都在。"
      "黑暗里，有什么东西在等你点头。";
  // Written with an underscore after "demon", as DEMON_PATH_CHOICE_EVENT_ID is. The prefix
  // "event:v19.demon." with its dot matches the death card below but not this one.
  static constexpr const char* DEMON_WARNING_EVENT_ID = "event:v19.demon_warning";
  static constexpr const char* DEMON_DEATH_CARD_EVENT_ID = "event:v19.demon.death_card";
  static constexpr const char* DEMON_WARNING_RESULT_TEXT = "那声音再响起时，你已没法装作听不见。";
  static constexpr const char* DEMON_DEATH_RESULT_TEXT = "心魔决堤而出，一身修为一日之间尽数崩塌。";

  // --- gearing, beasts and the stat-threshold chains (src/event/demon/gearing_rolls.cpp)
  static constexpr std::int64_t DEMON_TRIAL_REPEAT_THRESHOLD = 30;
  static constexpr std::int64_t BEAST_MIN_REALM_TURNS = 2;
  static constexpr const char* BELL_TRIGGER_REASON = "心魔入危险区";

  // --- the sect drift notice (src/event/demon/sect_drift_notice.cpp)
  static constexpr const char* SECT_DRIFT_PATH = "assets/data/v19/sect_drift.json";
  static constexpr const char* SECT_DRIFT_NOTICE_EVENT_ID = "event:v19.sect.drift.notice";

  // --- doom lines and spouse echoes (src/event/sect/doom_lines.cpp)
  static constexpr std::array<std::string_view, 3> DOOM_LINES = {"tragedy", "trial", "joy"};
  // Causes are listed for "tragedy" here and for "trial" below. The third doom line, "joy", has no
  // list, so code that goes from a line to its causes needs a separate branch for it.
  static constexpr std::array<std::string_view, 3> TRAGEDY_CAUSES = {"missing", "abandon", "illness"};
  static constexpr std::array<std::string_view, 8> TRIAL_CAUSES = {"battle", "lifespan", "bottleneck", "zhoumo",
                                                                    "family", "haunt",    "aid",        "dao_trial"};
  static constexpr int SPOUSE_ECHO_MAX = 3;
  // With independent rolls at 0.25, an echo comes once in four rolls on average, so reaching
  // SPOUSE_ECHO_MAX takes about twelve.
  static constexpr double SPOUSE_ECHO_CHANCE = 0.25;

  // --- origin beats (src/event/origin/)
  static constexpr std::int64_t DAOIST_MIN_REALM_TURNS = 2;
  static constexpr std::int64_t HERB_MIN_REALM_TURNS = 2;
  // The several spacings of 4 turns in this group are independent constants that happen to be
  // equal. Changing one leaves the other families as they were.
  static constexpr std::int64_t HERB_FAMILY_SPACING_TURNS = 4;
  static constexpr std::int64_t DAOIST_FAMILY_SPACING_TURNS = 4;
  static constexpr std::int64_t TAG_FOLLOWUP_SPACING_TURNS = 4;
  static constexpr std::int64_t ECHO_MIN_REALM_TURNS = 2;
  static constexpr std::int64_t ECHO_SPACING_TURNS = 4;
  static constexpr int BEAT_VARIANT_FAMILY_MAX = 6;
  // The bar closes the fixed part, so whatever is appended can be split off again at that point.
  // Being a std::string_view, it has to be copied into a std::string before anything is joined to
  // it.
  static constexpr std::string_view BEAT_SKIN_COUNTER_PREFIX = "beat_skin_last|";
  // Realm keys inside event ids, realms 0 to 5.
  static constexpr std::array<std::string_view, 6> ORIGIN_BEAT_REALM_KEYS = {"mortal", "qi", "fd", "gc", "ys", "st"};
  // One row of the tag follow-ups: a held tag brings its card once per run.
  struct TagFollowupRow {
    std::string_view tag;
    // Rows hold views and own no text. Fill them from string literals or other storage that
    // outlives the row; a view of a temporary std::string would dangle.
    std::string_view event_id;
    int min_realm;
    int max_realm;
    std::string_view pool;  // "qi", "fd", "gc", "ys" or "st": the finder
    std::string_view kind;
  };
  // The names have no shared part to search for, so this list alone decides whether a tag counts
  // as a beast companion. A new beast has to be added here, with the size raised from 20.
  static constexpr std::array<std::string_view, 20> BEAST_COMPANION_TAGS = {
      "雪狐", "灵鹤", "纹蛋幼兽", "萤光虫", "玄龟", "赤目灵猿", "通灵玉龟", "墨蛟", "青鸾", "衔环小兽",
      "玉角灵犀", "玄冥老龟", "真龙残魂", "九尾天狐", "墨臂灵猴", "引径灵鹿", "衔珠玄蛇", "御风灵蜥", "听雨灵蟹", "赤鳞灵鲤"};

  // --- medicine child and Daoist disciple beats (origin/herb_beats.cpp, origin/daoist_beats.cpp)
  static constexpr std::array<std::string_view, 4> HERB_BREW_EVENT_IDS = {
      "event:v19.mortal.medicine.herb.brew", "event:v19.qi.medicine.herb.brew", "event:v19.fd.medicine.herb.brew",
      "event:v19.gc.medicine.herb.brew"};
  static constexpr const char* HERB_TOXIN_CHAIN_EVENT_ID = "event:v19.fd.medicine.herb.toxin01";
  // Begins at realm 4, so the index is the realm minus 4: "ys" is 0 and "st" is 1.
  // HERB_BREW_EVENT_IDS covers realms 0 to 3 and is indexed by the realm directly. Using either
  // array with the other's realms reads out of bounds.
  static constexpr std::array<std::string_view, 2> HERB_TOXIN_CHAIN_HIGH_EVENT_IDS = {
      "event:v19.ys.medicine.herb.toxin01", "event:v19.st.medicine.herb.toxin01"};
  static constexpr std::int64_t HERB_BREW_PASS_CAP = 2;
  static constexpr std::int64_t HERB_HEAL_TOXIN_LINE = 3;
  static constexpr std::int64_t HERB_BLACK_MIN_GATHERS = 1;
  // The order is the priority: in a walk from the front "huadu" is met before "zhuji", and
  // "yangqi" last. Inserting a recipe in the middle pushes back all those after it.
  static constexpr std::array<std::string_view, 6> HERB_RECIPE_PRIORITY = {"huadu",  "zhuji",  "jindan",
                                                                           "hulang", "xuming", "yangqi"};
  // Speaks to someone already on the demon path and ends in a question with two ways out: draw the
  // fire out, or let it burn higher. The card's choices have to offer these two, or the question
  // has no answer.
  static constexpr const char* HERB_TOXIN_DEMON_TEXT =
      "当初劝你解毒的那些声音还在耳边，可走上魔道以后，这一脉丹毒早不是病，是柴。"
      "它在经脉里烧得正旺——是把这把火抽出来，从此干干净净；还是由它烧下去，烧得更烈？";
  static constexpr const char* DAOIST_INTERCEPT_EVENT_ID = "event:v19.daoist.intercept";
  static constexpr const char* DAOIST_ORDINATION_EVENT_ID = "event:v19.qi.daoist.ordination";
  static constexpr std::int64_t DAOIST_ORDINATION_TURN = 6;
  static constexpr const char* DAOIST_BREACH_EVENT_ID = "event:v19.fd.daoist.breach";
  static constexpr const char* DAOIST_FAME_EVENT_ID = "event:v19.fd.daoist.fame";
  // Check the balance before taking this away. In signed arithmetic 7 - 10 gives -3 and not an
  // error, so an unchecked payment would leave a debt.
  static constexpr std::int64_t DAOIST_FAME_INCENSE_COST = 10;
  static constexpr const char* DAOIST_DEBT_CHAIN_EVENT_ID = "event:v19.fd.daoist.debt.01";
  static constexpr std::int64_t DAOIST_DEBT_BACKLASH_NEGLECT = 5;
  static constexpr const char* DAOIST_INTERCEPT_TITLE = "未到绝途";
  // Defeats accepted at the intercept, counted over the life: each is told in words of its own.
  static constexpr std::string_view DAOIST_DEFEATS_COUNTER = "daoist.defeat_accepted";
  // The counter can grow past the array, so the index needs a limit: the first defeat uses index
  // 0, the third index 2, and a fourth has no entry. The last text, "又是一败", reads naturally for
  // any later defeat, which makes it a fitting one to stay on.
  static constexpr std::array<const char*, 3> DAOIST_DEFEAT_TEXTS = {
      "你松开了手。败了便是败了。", "袖中的符还烫着，你却没有再去碰它。这一败，你认下了。",
      "又是一败。你没有再挣，只把这一回也记在了心上。"};
  static constexpr const char* DAOIST_INTERCEPT_TEXT =
      "败局落定的那一刻，袖中的符纸忽然发起烫来——道门弟子走到绝处，手里总还剩一炷香、一道符。";

  // --- poor family, exile, clan, royal, rural and heaven-chosen beats
  //     (origin/poor_exile_beats.cpp, origin/clan_royal_beats.cpp, origin/homeland_beats.cpp)
  static constexpr std::int64_t ORIGIN_LEDGER_MIN_TURN = 2;
  static constexpr std::int64_t ORIGIN_LEDGER_SPACING_TURNS = 4;
  static constexpr const char* HANMEN_YUJU_EVENT_ID = "event:v19.fd.hanmen.yuju";
  // This id and the next use "ns", which is not one of the ORIGIN_BEAT_REALM_KEYS; there the realm
  // is "ys". An id assembled from that table would never equal these two, so use the constants.
  static constexpr const char* HANMEN_CLOSE_HIGH_EVENT_ID = "event:v19.ns.hanmen.yuju.close.high";
  static constexpr const char* HANMEN_CLOSE_LOW_EVENT_ID = "event:v19.ns.hanmen.yuju.close.low";
  static constexpr std::int64_t HANMEN_CLOSE_HIGH_RESOLVE = 10;
  // The id belongs to the exile group although the constant starts with HANMEN. Search the event
  // data for "exile.collect", and do not count it as a poor-family card by its prefix.
  static constexpr const char* HANMEN_COLLECT_EVENT_ID = "event:v19.fd.exile.collect";
  static constexpr std::array<std::string_view, 3> EXILE_DOOM_CAUSE_TAGS = {"黑市污点", "血债缠身", "荒边立寨"};
  static constexpr std::int64_t EXILE_DOOM_INJECT_PER_REALM = 1;
  static constexpr std::int64_t EXILE_MARKET_PER_REALM = 2;
  static constexpr const char* CLAN_PRESSURE_EVENT_ID = "event:v19.fd.clan_branch.pressure";
  static constexpr const char* ROYAL_OBLIGATION_EVENT_ID = "event:v19.fd.royal.obligation";
  // Hunt families of stages 1 and 2; stage 3 is the settlement's press card.
  static constexpr const char* ROYAL_HUNT_SPY_EVENT_ID = "event:v19.qi.royal.hunt.spy";
  static constexpr const char* ROYAL_HUNT_BLADE_EVENT_ID = "event:v19.fd.royal.hunt.blade";
  static constexpr const char* ROYAL_HUNT_TAG = "追杀在身";
  // ROYAL_HUNT_BLADE_EVENT_ID starts with the same "event:v19.fd.royal.hunt.", so a prefix cannot
  // separate the background cards from the actual hunt. Test against this list.
  static constexpr std::array<std::string_view, 2> HUNT_AMBIENT_IDS = {"event:v19.fd.royal.hunt.warrant",
                                                                       "event:v19.fd.royal.hunt.poster"};
  // Together with the cap of 2 per run, the spacing matters only once in a run, between the first
  // and the second card. Raising the cap to 3 would make it apply twice.
  static constexpr std::int64_t HUNT_AMBIENT_SPACING_TURNS = 8;
  static constexpr std::int64_t HUNT_AMBIENT_PER_RUN_CAP = 2;
  static constexpr const char* ROYAL_BLOOD_EVENT_ID = "event:v19.qi.royal.02";
  static constexpr const char* ROYAL_MARCH_EVENT_ID = "event:v19.gc.royal.march.01";
  static constexpr const char* ROYAL_OPEN_EVENT_ID = "event:v19.fd.royal.restoration.open";
  // Omens by realm: foundation (also the qi realm's), golden core, nascent soul, spirit transformation.
  static constexpr std::array<std::string_view, 4> RURAL_OMEN_EVENT_IDS = {
      "event:v19.fd.rural.omen", "event:v19.gc.rural.omen", "event:v19.ys.rural.omen", "event:v19.st.rural.omen"};
  static constexpr const char* RURAL_KNIFE_ECHO_EVENT_ID = "event:v19.fd.rural.knife_echo";
  static constexpr double RURAL_KNIFE_ECHO_CHANCE = 0.1;
  // The single homeland echoes of realms 4 and 5; realms 1 to 3 pick a "%s.rural.echo" skin.
  static constexpr std::array<std::string_view, 2> RURAL_HIGH_ECHO_EVENT_IDS = {"event:v19.ys.rural.echo",
                                                                                "event:v19.st.rural.echo"};
  static constexpr const char* CANGZHUO_DOUBT_EVENT_ID = "event:v19.fd.tianjiao.doubt";

  // --- lifespan stages and the ending epilogue
  static constexpr const char* LIFESPAN_STAGES_PATH = "assets/data/v19/lifespan_stages.json";
  static constexpr const char* ENDING_EPILOGUES_PATH = "assets/data/v19/ending_epilogues.json";
  static constexpr const char* LIFESPAN_STAGE1_EVENT_ID = "event:v19.lifespan.stage1";
  static constexpr const char* LIFESPAN_STAGE3_EVENT_ID = "event:v19.lifespan.stage3";
  static constexpr const char* ENDING_EPILOGUE_EVENT_ID = "event:v19.ending_epilogue";
  // The same keys in the same order as MECH_REALM_STAGES, but a separate array: a realm added or
  // renamed in one has to be changed in the other too.
  static constexpr std::array<std::string_view, 6> EPILOGUE_REALM_KEYS = {
      "mortal", "qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation"};
  // A walk from the front meets "renowned" before "regret", and "fulfilled" last. When a life fits
  // several tones, reordering the entries can change which one is found first.
  static constexpr std::array<std::string_view, 4> EPILOGUE_TONE_ORDER = {"renowned", "regret", "unknown",
                                                                          "fulfilled"};
  static constexpr std::array<std::string_view, 9> EPILOGUE_FINALE_TAGS = {
      "仙族鼎盛", "开宗立派", "人间灯火", "斩妖伏魔", "道统有人", "执掌一洲", "道压同侪", "千秋道统", "三尸尽斩"};
  static constexpr std::array<std::string_view, 4> EPILOGUE_RARE_RARITIES = {"purple", "orange", "red", "pink"};
  static constexpr std::int64_t EPILOGUE_REGRET_DEMON_BAND = 5;
  static constexpr const char* LIFESPAN_STAGE1_DEFAULT_TITLE = "寿元渐少";
  static constexpr const char* LIFESPAN_STAGE3_DEFAULT_TITLE = "寿元将尽";
  static constexpr const char* EPILOGUE_DEFAULT_TITLE = "灯尽回望";
  // The remaining years go in as text, not as a number. Convert them to a string first: passing an
  // integer for "%s" is undefined behaviour under printf rules.
  static constexpr const char* LIFESPAN_STAGE3_NOTE = "（寿元尚余%s载）";
  static constexpr const char* EPILOGUE_CONTINUE_TEXT = "查看结局";
  static constexpr const char* LIFESPAN_STAGE1_RESULT_TEXT = "你把那点不安按回心底，照旧吐纳，照旧赶路。";
  static constexpr const char* EPILOGUE_DEFAULT_FINAL_LINE = "灯油燃尽，火光一跳而灭——此生至此，尽了。";
  static constexpr const char* EPILOGUE_HANMEN_ADDENDUM = "半生咽下去的那些话，到这时仍沉沉压在心口，一句也没吐出来。";

  // --- spirit-root lines and the fellow arc (src/event/spirit_root/)
  static constexpr std::array<std::pair<std::string_view, std::array<int, 4>>, 2> XU_ARC_REALMS = {{
      {"offering", {1, 2, 3, 4}}, {"names", {2, 3, 4, 5}}}};
  // Keyed by the arc names of XU_ARC_REALMS, but only "names" has a row. A lookup for "offering"
  // finds nothing, which has to be treated as an arc without a stop tag and not as an error.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 1> XU_ARC_STOP_TAGS = {{
      {"names", "过门不入"}}};
  // The fellow file's fixed cards: FELLOW_CARD_PREFIX and a suffix; the
  // meetings, talks, lore and end cards add their own names to "meet.",
  // "talk.q", "lore." and "end.".
  static constexpr std::string_view FELLOW_CARD_PREFIX = "event:v19.talent.fellow.";
  // Used as a named scope for constants; it has no data of its own. A full id is the prefix plus a
  // suffix, for example "event:v19.talent.fellow.first.bet". The prefix already ends in a dot, so
  // a suffix must not begin with one.
  struct FellowCard {
    static constexpr std::string_view ZHUANGDING = "zhuangding";
    static constexpr std::string_view FIRST_BET = "first.bet";
    static constexpr std::string_view FIRST_WORDS = "first.words";
    static constexpr std::string_view FINAL_ASK = "final.ask";
    static constexpr std::string_view TRUTH_NIGHT = "truth.night";
    static constexpr std::string_view TRUTH_FAREWELL = "truth.farewell";
    static constexpr std::string_view CRACK_PEAK = "crack.peak";
    static constexpr std::string_view CRACK_MAKEUP = "crack.makeup";
    static constexpr std::string_view CRACK_WARN = "crack.warn";
    static constexpr std::string_view ECHO_TUNE = "echo.tune";
    static constexpr std::string_view ECHO_BOAT = "echo.boat";
    static constexpr std::string_view ECHO_STORY = "echo.story";
    // The "j2." and "j3." parts of these suffixes do not appear in the constants' names. Likewise
    // "gift.half_skill" keeps an underscore where others have a dot, so a suffix cannot be worked
    // out from its constant's name.
    static constexpr std::string_view BET_RIVER = "j2.bet.river";
    static constexpr std::string_view BET_CUPS = "j3.bet.cups";
    static constexpr std::string_view TROUBLE_SWORD = "j3.trouble.sword";
    static constexpr std::string_view HEART_DRUNK = "heart.drunk";
    static constexpr std::string_view ASK_KEEPSAKE = "ask.keepsake";
    static constexpr std::string_view GIFT_MIRROR = "gift.mirror";
    static constexpr std::string_view GIFT_HALF_SKILL = "gift.half_skill";
    static constexpr std::string_view GIFT_BELL = "gift.bell";
    static constexpr std::string_view GIFT_UMBRELLA = "gift.umbrella";
  };
  // Repeats every constant of FellowCard because C++ offers no simple way to loop over a struct's
  // static members. A new card needs three edits: the constant, an entry here and the size. It has
  // to stand after the struct, whose members it reads.
  static constexpr std::array<std::string_view, 21> FELLOW_NAMED_CARDS = {
      FellowCard::ZHUANGDING,   FellowCard::FIRST_BET,      FellowCard::FIRST_WORDS,   FellowCard::FINAL_ASK,
      FellowCard::TRUTH_NIGHT,  FellowCard::TRUTH_FAREWELL, FellowCard::CRACK_PEAK,    FellowCard::CRACK_MAKEUP,
      FellowCard::CRACK_WARN,   FellowCard::ECHO_TUNE,      FellowCard::ECHO_BOAT,     FellowCard::ECHO_STORY,
      FellowCard::BET_RIVER,    FellowCard::BET_CUPS,       FellowCard::TROUBLE_SWORD, FellowCard::HEART_DRUNK,
      FellowCard::ASK_KEEPSAKE, FellowCard::GIFT_MIRROR,    FellowCard::GIFT_HALF_SKILL, FellowCard::GIFT_BELL,
      FellowCard::GIFT_UMBRELLA};
  // Only the last part of the id. "ferry" becomes "event:v19.talent.fellow.meet.ferry" once the
  // prefix and "meet." are put before it.
  static constexpr std::array<std::string_view, 5> FELLOW_MEET_PLACES = {"grift", "temple", "tavern", "fishing",
                                                                         "ferry"};
  static constexpr std::int64_t FELLOW_TALK_COUNT = 5;
  // The last question's two answers the verdict reads, and the gift he lends.
  static constexpr std::string_view FELLOW_FINALE_GO = "同走";
  static constexpr std::string_view FELLOW_FINALE_TUNE = "学调";
  // The wording of the lent gift, not a card. The card about it is FellowCard::GIFT_UMBRELLA, so
  // the two are not interchangeable in a lookup.
  static constexpr std::string_view FELLOW_UMBRELLA = "借来的伞";
  static constexpr std::array<std::string_view, 11> FELLOW_LORE_IDS = {
      "mian", "qi2", "bei", "huo", "kan", "jueshi", "matian", "jintou", "caitan", "zhonghua", "meizuowan"};
  // The second value cannot be built from the first. Seven tags are "同乡" plus the ending's name,
  // but "同船渡" gives "同乡同渡" and "墟客二人" gives "同乡墟客". Take the tag from the table, or those two
  // endings get a tag that nothing else recognises.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> FELLOW_END_TAGS_V2 = {{
      {"同船渡", "同乡同渡"}, {"潮调", "同乡潮调"}, {"墟客二人", "同乡墟客"}, {"先渡", "同乡先渡"}, {"代归", "同乡代归"},
      {"自弈", "同乡自弈"}, {"残局", "同乡残局"}, {"孤灯", "同乡孤灯"}, {"散场", "同乡散场"}}};
  static constexpr double XU_ZHUANGDING_MID_PROGRESS = 0.4;
  static constexpr std::int64_t DUAL_TRIAL_MAX_ATTEMPTS = 2;
};

}  // namespace xianlu
