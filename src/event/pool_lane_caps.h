#pragma once
// Lane caps: a pool keeps the first events that reach it in load order.

namespace xianlu {

// Room for each fate stage's own pool: a life that replays should not meet
// the end of it in a handful of lives.
inline constexpr int MAX_MORTAL_EVENTS = 320;
// The steps every mortal life meets: each step needs several cards, or a
// second life of an origin meets the first one's.
inline constexpr int MAX_MORTAL_GROWTH_EVENTS = 64;
inline constexpr int MAX_MORTAL_LATE_DAO_EVENTS = 12;
inline constexpr int MAX_MORTAL_LATE_TRANSITION_EVENTS = 32;
inline constexpr int MAX_MORTAL_ORIGIN_BEAT_EVENTS = 96;
inline constexpr int MAX_MORTAL_EXILE_DOOM_EVENTS = 8;
inline constexpr int MAX_MORTAL_DEMON_TRIAL_EVENTS = 6;
inline constexpr int MAX_HERB_EVENTS = 12;
inline constexpr int MAX_INCENSE_EVENTS = 40;
inline constexpr int MAX_BEAST_EVENTS = 32;
inline constexpr int MAX_GEARING_EVENTS = 12;
inline constexpr int MAX_SPOUSE_ECHO_EVENTS = 8;
// Cards a held tag brings once, found only by their ids.
inline constexpr int MAX_TAG_FOLLOWUP_EVENTS = 16;

inline constexpr int MAX_QI_SECT_OPEN_EVENTS = 10;
inline constexpr int MAX_QI_SECT_EVENTS = 72;
inline constexpr int MAX_QI_SECT_TRIO_EVENTS = 1;
inline constexpr int MAX_QI_FOUND_OPEN_EVENTS = 30;
inline constexpr int MAX_QI_FOUND_MID_EVENTS = 20;
inline constexpr int MAX_QI_FOUND_ASSIST_EVENTS = 30;
inline constexpr int MAX_QI_LAST_STAND_EVENTS = 12;
inline constexpr int MAX_QI_DEMON_TRIAL_EVENTS = 15;
inline constexpr int MAX_QI_CALAMITY_EVENTS = 5;
inline constexpr int MAX_QI_MORTAL_HEART_EVENTS = 4;
inline constexpr int MAX_QI_EXILE_DOOM_EVENTS = 4;
inline constexpr int MAX_QI_SANXIU_EVENTS = 12;
// The heaven-chosen arc's qi cards, found by id only.
inline constexpr int MAX_QI_TIANJIAO_EVENTS = 24;
inline constexpr int MAX_QI_REGULAR_EVENTS = 230;

inline constexpr int MAX_FD_LINE_EVENTS = 64;
inline constexpr int MAX_FD_SECT_EVENTS = 10;
inline constexpr int MAX_FD_CEREMONY_EVENTS = 16;
inline constexpr int MAX_FD_REFUSE_EVENTS = 6;
inline constexpr int MAX_FD_SPOUSE_EVENTS = 63;
inline constexpr int MAX_FD_EXILE_DOOM_EVENTS = 4;
inline constexpr int MAX_FD_SANXIU_EVENTS = 12;
// The heaven-chosen arc's foundation cards, found by id only: kept out of
// "fd_tianjiao", whose home-lane draw would take any ".open" card.
inline constexpr int MAX_FD_TIANJIAO_ARC_EVENTS = 8;
inline constexpr int MAX_FD_CORE_OPEN_EVENTS = 30;
inline constexpr int MAX_FD_CORE_MID_EVENTS = 28;
inline constexpr int MAX_FD_CORE_ASSIST_EVENTS = 30;
inline constexpr int MAX_FD_LAST_STAND_EVENTS = 12;
inline constexpr int MAX_FD_DEMON_TRIAL_EVENTS = 8;
inline constexpr int MAX_FD_CALAMITY_EVENTS = 6;
inline constexpr int MAX_FD_MORTAL_HEART_EVENTS = 4;
inline constexpr int MAX_FD_DEMON_LURE_EVENTS = 8;
inline constexpr int MAX_FD_REGULAR_EVENTS = 124;

inline constexpr int MAX_GC_REG_CHAIN_EVENTS = 8;
inline constexpr int MAX_GC_NASCENT_OPEN_EVENTS = 20;
inline constexpr int MAX_GC_NASCENT_MID_EVENTS = 20;
inline constexpr int MAX_GC_NASCENT_ASSIST_EVENTS = 20;
inline constexpr int MAX_GC_LAST_STAND_EVENTS = 10;
inline constexpr int MAX_GC_DEMON_TRIAL_EVENTS = 10;
inline constexpr int MAX_GC_CALAMITY_EVENTS = 4;
inline constexpr int MAX_GC_MORTAL_HEART_EVENTS = 4;
inline constexpr int MAX_GC_LINE_EVENTS = 12;
inline constexpr int MAX_GC_CEREMONY_EVENTS = 8;
inline constexpr int MAX_GC_ECHO_EVENTS = 14;
inline constexpr int MAX_GC_RESHAPE_EVENTS = 6;
inline constexpr int MAX_GC_DOOM_EVENTS = 30;
inline constexpr int MAX_GC_SECT_POACH_EVENTS = 4;
inline constexpr int MAX_GC_DEMON_LURE_EVENTS = 5;
inline constexpr int MAX_GC_EXILE_DOOM_EVENTS = 4;
inline constexpr int MAX_GC_SANXIU_EVENTS = 12;
// The heaven-chosen arc's golden-core and nascent-soul cards, found by id only.
inline constexpr int MAX_GC_TIANJIAO_EVENTS = 8;
inline constexpr int MAX_GC_SECT_EVENTS = 40;
inline constexpr int MAX_GC_REGULAR_EVENTS = 140;

inline constexpr int MAX_YS_REG_CHAIN_EVENTS = 8;
inline constexpr int MAX_YS_SPIRIT_OPEN_EVENTS = 20;
inline constexpr int MAX_YS_SPIRIT_MID_EVENTS = 20;
inline constexpr int MAX_YS_SPIRIT_ASSIST_EVENTS = 20;
inline constexpr int MAX_YS_LAST_STAND_EVENTS = 10;
inline constexpr int MAX_YS_DEMON_TRIAL_EVENTS = 8;
inline constexpr int MAX_YS_CALAMITY_EVENTS = 6;
inline constexpr int MAX_YS_MORTAL_HEART_EVENTS = 4;
inline constexpr int MAX_YS_LINE_EVENTS = 12;
inline constexpr int MAX_YS_ECHO_EVENTS = 12;
inline constexpr int MAX_YS_WENYANG_EVENTS = 6;
inline constexpr int MAX_YS_KALPA_EVENTS = 10;
inline constexpr int MAX_YS_DOOM_EVENTS = 29;
inline constexpr int MAX_YS_SANXIU_EVENTS = 12;
inline constexpr int MAX_YS_TIANJIAO_EVENTS = 8;
inline constexpr int MAX_YS_SECT_WAR_EVENTS = 20;
inline constexpr int MAX_YS_SECT_EVENTS = 8;
inline constexpr int MAX_YS_REGULAR_EVENTS = 180;

inline constexpr int MAX_ST_LINE_EVENTS = 12;
inline constexpr int MAX_ST_ECHO_EVENTS = 12;
inline constexpr int MAX_ST_WAVE_EVENTS = 34;
inline constexpr int MAX_ST_OMEN_EVENTS = 10;
inline constexpr int MAX_ST_DEMON_TRIAL_EVENTS = 14;
inline constexpr int MAX_ST_CALAMITY_EVENTS = 4;
inline constexpr int MAX_ST_MORTAL_HEART_EVENTS = 6;
inline constexpr int MAX_ST_DOOM_EVENTS = 25;
inline constexpr int MAX_ST_REG_CHAIN_EVENTS = 10;
inline constexpr int MAX_ST_SECT_EVENTS = 44;
inline constexpr int MAX_ST_REGULAR_EVENTS = 226;

}  // namespace xianlu
