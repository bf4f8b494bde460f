/*
 * Fills a fixed palette at construction and offers it to QML by name: a member holds the colour
 * and a Q_PROPERTY of the same name reads that member. UiTheme::tones() builds one instance on
 * first use and returns copies of it, so the strings are parsed once. Nothing here follows a theme
 * change; where the two themes need different shades there are paired names, such as event_age and
 * event_age_paper, and the reader picks one. Some values repeat one colour at several opacities,
 * written out each time, so a retint has to reach them together.
 */
#pragma once
// The palette the layouts share beyond the theme's tokens, one name per
// fixed colour, grouped by where it is seen. A layout writes no colour of
// its own: it reads `UiTheme.tones.<name>` (or the theme's tokens).

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

// The night theme's golds, silks and lacquers, the shades over either
// theme, the paper theme's inks, cinnabars and papers, then each screen's own.
class UiTones {
  // Q_GADGET gives the class properties without making it a QObject, so it can be copied by value
  // and has no signals. A new tone needs both halves, a Q_PROPERTY here and a member below: with
  // the member alone the C++ compiles but QML finds no such name. CONSTANT keeps a MEMBER property
  // read-only and tells a binding that there is no change to wait for.
  Q_GADGET
  QML_VALUE_TYPE(ui_tones)
  Q_PROPERTY(QColor gold MEMBER gold CONSTANT)
  Q_PROPERTY(QColor gold_soft MEMBER gold_soft CONSTANT)
  Q_PROPERTY(QColor gold_thread MEMBER gold_thread CONSTANT)
  Q_PROPERTY(QColor gold_haze MEMBER gold_haze CONSTANT)
  Q_PROPERTY(QColor silk MEMBER silk CONSTANT)
  Q_PROPERTY(QColor silk_warm MEMBER silk_warm CONSTANT)
  Q_PROPERTY(QColor silk_pale MEMBER silk_pale CONSTANT)
  Q_PROPERTY(QColor caption MEMBER caption CONSTANT)
  Q_PROPERTY(QColor hint MEMBER hint CONSTANT)
  Q_PROPERTY(QColor setup_text MEMBER setup_text CONSTANT)
  Q_PROPERTY(QColor pale_sand MEMBER pale_sand CONSTANT)
  Q_PROPERTY(QColor status_grey MEMBER status_grey CONSTANT)
  Q_PROPERTY(QColor muted_grey MEMBER muted_grey CONSTANT)
  Q_PROPERTY(QColor night_veil MEMBER night_veil CONSTANT)
  Q_PROPERTY(QColor night_panel MEMBER night_panel CONSTANT)
  Q_PROPERTY(QColor night_card MEMBER night_card CONSTANT)
  Q_PROPERTY(QColor night_lacquer MEMBER night_lacquer CONSTANT)
  Q_PROPERTY(QColor night_ground_top MEMBER night_ground_top CONSTANT)
  Q_PROPERTY(QColor night_ground_bottom MEMBER night_ground_bottom CONSTANT)
  Q_PROPERTY(QColor teal_veil MEMBER teal_veil CONSTANT)
  Q_PROPERTY(QColor shade MEMBER shade CONSTANT)
  Q_PROPERTY(QColor shade_soft MEMBER shade_soft CONSTANT)
  Q_PROPERTY(QColor shade_half MEMBER shade_half CONSTANT)
  Q_PROPERTY(QColor scrim MEMBER scrim CONSTANT)
  Q_PROPERTY(QColor scrim_soft MEMBER scrim_soft CONSTANT)
  Q_PROPERTY(QColor glint MEMBER glint CONSTANT)
  Q_PROPERTY(QColor ink MEMBER ink CONSTANT)
  Q_PROPERTY(QColor ink_deep MEMBER ink_deep CONSTANT)
  Q_PROPERTY(QColor ink_faint MEMBER ink_faint CONSTANT)
  Q_PROPERTY(QColor ink_brown MEMBER ink_brown CONSTANT)
  Q_PROPERTY(QColor ink_umber MEMBER ink_umber CONSTANT)
  Q_PROPERTY(QColor cinnabar MEMBER cinnabar CONSTANT)
  Q_PROPERTY(QColor cinnabar_dark MEMBER cinnabar_dark CONSTANT)
  Q_PROPERTY(QColor paper MEMBER paper CONSTANT)
  Q_PROPERTY(QColor paper_warm MEMBER paper_warm CONSTANT)
  Q_PROPERTY(QColor paper_light MEMBER paper_light CONSTANT)
  Q_PROPERTY(QColor black MEMBER black CONSTANT)
  Q_PROPERTY(QColor clear MEMBER clear CONSTANT)
  Q_PROPERTY(QColor white MEMBER white CONSTANT)
  Q_PROPERTY(QColor white_half MEMBER white_half CONSTANT)
  Q_PROPERTY(QColor white_045 MEMBER white_045 CONSTANT)
  Q_PROPERTY(QColor white_10 MEMBER white_10 CONSTANT)
  Q_PROPERTY(QColor white_30 MEMBER white_30 CONSTANT)
  Q_PROPERTY(QColor white_38 MEMBER white_38 CONSTANT)
  Q_PROPERTY(QColor white_55 MEMBER white_55 CONSTANT)
  Q_PROPERTY(QColor white_62 MEMBER white_62 CONSTANT)
  Q_PROPERTY(QColor white_78 MEMBER white_78 CONSTANT)
  Q_PROPERTY(QColor white_85 MEMBER white_85 CONSTANT)
  Q_PROPERTY(QColor veil_dark MEMBER veil_dark CONSTANT)
  Q_PROPERTY(QColor shade_deep MEMBER shade_deep CONSTANT)
  Q_PROPERTY(QColor text_edge_dark MEMBER text_edge_dark CONSTANT)
  Q_PROPERTY(QColor text_edge_light MEMBER text_edge_light CONSTANT)
  Q_PROPERTY(QColor notice_card MEMBER notice_card CONSTANT)
  Q_PROPERTY(QColor notice_rim MEMBER notice_rim CONSTANT)
  Q_PROPERTY(QColor notice_text MEMBER notice_text CONSTANT)
  Q_PROPERTY(QColor console_veil MEMBER console_veil CONSTANT)
  Q_PROPERTY(QColor console_panel MEMBER console_panel CONSTANT)
  Q_PROPERTY(QColor console_text MEMBER console_text CONSTANT)
  Q_PROPERTY(QColor title_ink MEMBER title_ink CONSTANT)
  Q_PROPERTY(QColor ink_button_hover MEMBER ink_button_hover CONSTANT)
  Q_PROPERTY(QColor ink_button_pressed MEMBER ink_button_pressed CONSTANT)
  Q_PROPERTY(QColor ink_button_disabled MEMBER ink_button_disabled CONSTANT)
  Q_PROPERTY(QColor ink_button_disabled_rim MEMBER ink_button_disabled_rim CONSTANT)
  Q_PROPERTY(QColor ink_button_disabled_text MEMBER ink_button_disabled_text CONSTANT)
  Q_PROPERTY(QColor title_chip MEMBER title_chip CONSTANT)
  Q_PROPERTY(QColor title_chip_text MEMBER title_chip_text CONSTANT)
  Q_PROPERTY(QColor title_sky_top MEMBER title_sky_top CONSTANT)
  Q_PROPERTY(QColor title_sky_bottom MEMBER title_sky_bottom CONSTANT)
  Q_PROPERTY(QColor title_paper_shade MEMBER title_paper_shade CONSTANT)
  Q_PROPERTY(QColor title_paper_shade_foot MEMBER title_paper_shade_foot CONSTANT)
  Q_PROPERTY(QColor title_subtitle MEMBER title_subtitle CONSTANT)
  Q_PROPERTY(QColor setup_gold_bright MEMBER setup_gold_bright CONSTANT)
  Q_PROPERTY(QColor setup_detail MEMBER setup_detail CONSTANT)
  Q_PROPERTY(QColor setup_disabled_paper MEMBER setup_disabled_paper CONSTANT)
  Q_PROPERTY(QColor setup_disabled MEMBER setup_disabled CONSTANT)
  Q_PROPERTY(QColor setup_highlight MEMBER setup_highlight CONSTANT)
  Q_PROPERTY(QColor setup_field_paper MEMBER setup_field_paper CONSTANT)
  Q_PROPERTY(QColor setup_field MEMBER setup_field CONSTANT)
  Q_PROPERTY(QColor setup_field_rim_paper MEMBER setup_field_rim_paper CONSTANT)
  Q_PROPERTY(QColor setup_field_rim MEMBER setup_field_rim CONSTANT)
  Q_PROPERTY(QColor setup_ground_paper_bottom MEMBER setup_ground_paper_bottom CONSTANT)
  Q_PROPERTY(QColor yize_panel MEMBER yize_panel CONSTANT)
  Q_PROPERTY(QColor yize_rule MEMBER yize_rule CONSTANT)
  Q_PROPERTY(QColor yize_text MEMBER yize_text CONSTANT)
  Q_PROPERTY(QColor icon_cell_paper MEMBER icon_cell_paper CONSTANT)
  Q_PROPERTY(QColor icon_cell MEMBER icon_cell CONSTANT)
  Q_PROPERTY(QColor icon_cell_rim MEMBER icon_cell_rim CONSTANT)
  Q_PROPERTY(QColor marks_progress_ink MEMBER marks_progress_ink CONSTANT)
  Q_PROPERTY(QColor marks_progress_edge MEMBER marks_progress_edge CONSTANT)
  Q_PROPERTY(QColor setup_toast MEMBER setup_toast CONSTANT)
  Q_PROPERTY(QColor setup_toast_text MEMBER setup_toast_text CONSTANT)
  Q_PROPERTY(QColor run_ground_top MEMBER run_ground_top CONSTANT)
  Q_PROPERTY(QColor run_ground_bottom MEMBER run_ground_bottom CONSTANT)
  Q_PROPERTY(QColor run_dim MEMBER run_dim CONSTANT)
  Q_PROPERTY(QColor run_paper MEMBER run_paper CONSTANT)
  Q_PROPERTY(QColor run_button MEMBER run_button CONSTANT)
  Q_PROPERTY(QColor run_button_down MEMBER run_button_down CONSTANT)
  Q_PROPERTY(QColor run_button_paper_down MEMBER run_button_paper_down CONSTANT)
  Q_PROPERTY(QColor run_button_rim MEMBER run_button_rim CONSTANT)
  Q_PROPERTY(QColor version_text MEMBER version_text CONSTANT)
  Q_PROPERTY(QColor event_card MEMBER event_card CONSTANT)
  Q_PROPERTY(QColor event_card_rim MEMBER event_card_rim CONSTANT)
  Q_PROPERTY(QColor event_card_rim_paper MEMBER event_card_rim_paper CONSTANT)
  Q_PROPERTY(QColor event_age MEMBER event_age CONSTANT)
  Q_PROPERTY(QColor event_age_paper MEMBER event_age_paper CONSTANT)
  Q_PROPERTY(QColor event_text MEMBER event_text CONSTANT)
  Q_PROPERTY(QColor event_flash MEMBER event_flash CONSTANT)
  Q_PROPERTY(QColor choice_hint MEMBER choice_hint CONSTANT)
  Q_PROPERTY(QColor panel_card MEMBER panel_card CONSTANT)
  Q_PROPERTY(QColor panel_rim MEMBER panel_rim CONSTANT)
  Q_PROPERTY(QColor panel_rim_paper MEMBER panel_rim_paper CONSTANT)
  Q_PROPERTY(QColor panel_strip MEMBER panel_strip CONSTANT)
  Q_PROPERTY(QColor panel_strip_paper MEMBER panel_strip_paper CONSTANT)
  Q_PROPERTY(QColor cap_badge_text MEMBER cap_badge_text CONSTANT)
  Q_PROPERTY(QColor pill_shade MEMBER pill_shade CONSTANT)
  Q_PROPERTY(QColor tooltip_fill MEMBER tooltip_fill CONSTANT)
  Q_PROPERTY(QColor tooltip_rim MEMBER tooltip_rim CONSTANT)
  Q_PROPERTY(QColor fate_scrim_paper MEMBER fate_scrim_paper CONSTANT)
  Q_PROPERTY(QColor kit_panel MEMBER kit_panel CONSTANT)
  Q_PROPERTY(QColor refund_card MEMBER refund_card CONSTANT)
  Q_PROPERTY(QColor refund_title MEMBER refund_title CONSTANT)
  Q_PROPERTY(QColor changelog_mark MEMBER changelog_mark CONSTANT)
  Q_PROPERTY(QColor possession_card MEMBER possession_card CONSTANT)
  Q_PROPERTY(QColor toast_card MEMBER toast_card CONSTANT)
  Q_PROPERTY(QColor toast_chip MEMBER toast_chip CONSTANT)
  Q_PROPERTY(QColor toast_chip_deep MEMBER toast_chip_deep CONSTANT)
  Q_PROPERTY(QColor marks_sky_top MEMBER marks_sky_top CONSTANT)
  Q_PROPERTY(QColor marks_sky_mid MEMBER marks_sky_mid CONSTANT)
  Q_PROPERTY(QColor marks_sky_bottom MEMBER marks_sky_bottom CONSTANT)
  Q_PROPERTY(QColor marks_paper_top MEMBER marks_paper_top CONSTANT)
  Q_PROPERTY(QColor marks_paper_mid MEMBER marks_paper_mid CONSTANT)
  Q_PROPERTY(QColor marks_paper_bottom MEMBER marks_paper_bottom CONSTANT)
  Q_PROPERTY(QColor marks_box MEMBER marks_box CONSTANT)
  Q_PROPERTY(QColor node_axis MEMBER node_axis CONSTANT)
  Q_PROPERTY(QColor node_fail MEMBER node_fail CONSTANT)
  Q_PROPERTY(QColor node_body MEMBER node_body CONSTANT)
  Q_PROPERTY(QColor node_flash MEMBER node_flash CONSTANT)
  Q_PROPERTY(QColor board_gold MEMBER board_gold CONSTANT)
  Q_PROPERTY(QColor board_gold_85 MEMBER board_gold_85 CONSTANT)
  Q_PROPERTY(QColor board_gold_72 MEMBER board_gold_72 CONSTANT)
  Q_PROPERTY(QColor board_gold_45 MEMBER board_gold_45 CONSTANT)
  Q_PROPERTY(QColor board_gold_35 MEMBER board_gold_35 CONSTANT)
  Q_PROPERTY(QColor board_gold_10 MEMBER board_gold_10 CONSTANT)
  Q_PROPERTY(QColor board_tab_idle MEMBER board_tab_idle CONSTANT)
  Q_PROPERTY(QColor board_pinned MEMBER board_pinned CONSTANT)
  Q_PROPERTY(QColor art_ground MEMBER art_ground CONSTANT)
  Q_PROPERTY(QColor art_unlit MEMBER art_unlit CONSTANT)
  Q_PROPERTY(QColor epic_veil MEMBER epic_veil CONSTANT)
  Q_PROPERTY(QColor epic_text MEMBER epic_text CONSTANT)
  Q_PROPERTY(QColor ending_ground MEMBER ending_ground CONSTANT)
  Q_PROPERTY(QColor ending_muted MEMBER ending_muted CONSTANT)
  Q_PROPERTY(QColor ending_label MEMBER ending_label CONSTANT)
  Q_PROPERTY(QColor ending_text MEMBER ending_text CONSTANT)
  Q_PROPERTY(QColor ending_summary MEMBER ending_summary CONSTANT)
  Q_PROPERTY(QColor ending_warning MEMBER ending_warning CONSTANT)
  Q_PROPERTY(QColor ending_panel MEMBER ending_panel CONSTANT)
  Q_PROPERTY(QColor ending_panel_rim MEMBER ending_panel_rim CONSTANT)
  Q_PROPERTY(QColor ending_rule MEMBER ending_rule CONSTANT)
  Q_PROPERTY(QColor ending_button MEMBER ending_button CONSTANT)
  Q_PROPERTY(QColor ending_button_down MEMBER ending_button_down CONSTANT)
  Q_PROPERTY(QColor ending_button_rim MEMBER ending_button_rim CONSTANT)
  Q_PROPERTY(QColor ending_modal MEMBER ending_modal CONSTANT)
  Q_PROPERTY(QColor gallery_ground MEMBER gallery_ground CONSTANT)
  Q_PROPERTY(QColor gallery_tile_rim MEMBER gallery_tile_rim CONSTANT)
  Q_PROPERTY(QColor gallery_tile_rim_locked MEMBER gallery_tile_rim_locked CONSTANT)
  Q_PROPERTY(QColor gallery_fade_top MEMBER gallery_fade_top CONSTANT)
  Q_PROPERTY(QColor gallery_fade_foot MEMBER gallery_fade_foot CONSTANT)
  Q_PROPERTY(QColor ending_art_ground MEMBER ending_art_ground CONSTANT)
  Q_PROPERTY(QColor ending_art_caption MEMBER ending_art_caption CONSTANT)
  Q_PROPERTY(QColor lives_sky_top MEMBER lives_sky_top CONSTANT)
  Q_PROPERTY(QColor lives_sky_mid MEMBER lives_sky_mid CONSTANT)
  Q_PROPERTY(QColor lives_sky_bottom MEMBER lives_sky_bottom CONSTANT)
  Q_PROPERTY(QColor lives_motto MEMBER lives_motto CONSTANT)
  Q_PROPERTY(QColor star_glow MEMBER star_glow CONSTANT)
  Q_PROPERTY(QColor star_label_shade MEMBER star_label_shade CONSTANT)

 public:
  // Night theme.
  QColor gold{QStringLiteral("#F0D58C")};
  // Six hex digits are red, green and blue at full opacity: D6, B5, 6D is 214, 181, 109. A
  // mistyped string still compiles and only shows at run time, as an invalid QColor.
  QColor gold_soft{QStringLiteral("#D6B56D")};
  QColor gold_thread{QStringLiteral("#C9A85A")};
  // With eight digits the first pair is the alpha, not the last as in CSS. 99 is 153 of 255, so
  // this is gold at 60 percent. The digits F0D58C are written out again, so a change to gold does
  // not carry over.
  QColor gold_haze{QStringLiteral("#99F0D58C")};
  QColor silk{QStringLiteral("#F0E8D0")};
  // One step of red away from silk (241 against 240), too little to see. The names are still
  // separate values: changing one leaves the readers of the other as they were.
  QColor silk_warm{QStringLiteral("#F1E8D0")};
  QColor silk_pale{QStringLiteral("#EDE3CC")};
  QColor caption{QStringLiteral("#C9C2AE")};
  QColor hint{QStringLiteral("#B9B0A0")};
  QColor setup_text{QStringLiteral("#E8DBC2")};
  QColor pale_sand{QStringLiteral("#DDD0B8")};
  // Leans blue (127, 132, 146), while muted_grey on the next line is about as bright but leans
  // warm (138, 133, 122).
  QColor status_grey{QStringLiteral("#7F8492")};
  QColor muted_grey{QStringLiteral("#8A857A")};
  QColor night_veil{QStringLiteral("#05070B")};
  QColor night_panel{QStringLiteral("#0E131C")};
  QColor night_card{QStringLiteral("#161C28")};
  // The same 141A26 returns with an alpha in notice_card and console_panel, so a new lacquer has
  // to be entered in those two as well.
  QColor night_lacquer{QStringLiteral("#141A26")};
  // Runs from 27, 34, 48 here to 12, 15, 21 in night_ground_bottom, so the dark end is the bottom
  // one. title_sky_top and title_sky_bottom go the other way, from dark to lighter.
  QColor night_ground_top{QStringLiteral("#1B2230")};
  QColor night_ground_bottom{QStringLiteral("#0C0F15")};
  // AA is 170 of 255, about 67 percent, over the same 1E2A2E that run_button uses opaque.
  QColor teal_veil{QStringLiteral("#AA1E2A2E")};
  // Shades and scrims over either theme.
  QColor shade{QStringLiteral("#C0000000")};
  // The black shades differ in alpha alone: shade is C0, 192 of 255 or 75 percent, this one is 160
  // or 63 percent, and shade_half is 128 or 50 percent. The names do not give the whole order:
  // shade_deep further down is B0, 69 percent, and so lies between this one and shade.
  QColor shade_soft{QStringLiteral("#A0000000")};
  QColor shade_half{QStringLiteral("#80000000")};
  QColor scrim{QStringLiteral("#E8000000")};
  // Only a little thinner than scrim: 224 of 255 is 88 percent, against 232 or 91 percent.
  QColor scrim_soft{QStringLiteral("#E0000000")};
  // White, unlike its neighbours, at 96 of 255. That is 38 percent, practically white_38.
  QColor glint{QStringLiteral("#60FFFFFF")};
  // Paper theme.
  QColor ink{QStringLiteral("#2E2922")};
  // Two or three steps per channel below ink (43, 38, 32 against 46, 41, 34). ink itself is also
  // the base of the two title_paper_shade tones.
  QColor ink_deep{QStringLiteral("#2B2620")};
  QColor ink_faint{QStringLiteral("#A89F88")};
  QColor ink_brown{QStringLiteral("#6A5A3A")};
  QColor ink_umber{QStringLiteral("#6B5E4C")};
  QColor cinnabar{QStringLiteral("#A8402E")};
  // Not just a dimmer cinnabar: red falls from 168 to 155 while green and blue rise, from 64 to 75
  // and from 46 to 52, which makes it browner.
  QColor cinnabar_dark{QStringLiteral("#9B4B34")};
  QColor paper{QStringLiteral("#F3ECDD")};
  // One step of red and one of green below paper, with the same blue, so the two look alike side
  // by side.
  QColor paper_warm{QStringLiteral("#F2EBDD")};
  QColor paper_light{QStringLiteral("#F6F0E2")};
  // Black, white and the veils over either theme.
  QColor black{QStringLiteral("#000000")};
  // The two extra digits matter: six zeros are opaque black, eight are black at alpha 0. This is
  // still a valid colour, unlike a default-constructed QColor.
  QColor clear{QStringLiteral("#00000000")};
  QColor white{QStringLiteral("#FFFFFF")};
  // 80 is 128 of 255, so the alpha is 0.502 and not exactly one half.
  QColor white_half{QStringLiteral("#80FFFFFF")};
  // The digits in these names are the decimals of the alpha, so 045 is 0.045, or 4.5 percent, and
  // not 45 percent.
  QColor white_045{QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.045f)};
  // fromRgbF takes channels as fractions and stores them in sixteen bits, so 0.10 is kept more
  // closely than a hex string could: the nearest hex alpha, 1A, is 26 of 255 or 0.102. An alpha
  // outside 0 to 1 would give an invalid colour.
  QColor white_10{QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.10f)};
  QColor white_30{QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.3f)};
  QColor white_38{QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.38f)};
  QColor white_55{QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.55f)};
  QColor white_62{QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.62f)};
  QColor white_78{QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.78f)};
  QColor white_85{QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.85f)};
  // Black at 72 percent, between shade_deep at 69 and shade at 75.
  QColor veil_dark{QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.72f)};
  QColor shade_deep{QStringLiteral("#B0000000")};
  // A warm near-black, about 15, 10, 8 on the 255 scale, and slightly see-through at 92 percent.
  QColor text_edge_dark{QColor::fromRgbF(0.06f, 0.04f, 0.03f, 0.92f)};
  // About 242, 235, 222, within one step of paper_warm, at 90 percent.
  QColor text_edge_light{QColor::fromRgbF(0.95f, 0.92f, 0.87f, 0.9f)};
  // The window's notice and the developer console.
  QColor notice_card{QStringLiteral("#F2141A26")};
  // CC is 204 of 255, so the rim lets 20 percent of what lies under it through, while notice_card
  // at F2 lets through about 5.
  QColor notice_rim{QStringLiteral("#CCE0785A")};
  QColor notice_text{QStringLiteral("#F0E6D2")};
  QColor console_veil{QStringLiteral("#99000000")};
  // night_lacquer's colour at 240 of 255, 94 percent; notice_card is the same colour at 242.
  QColor console_panel{QStringLiteral("#F0141A26")};
  QColor console_text{QStringLiteral("#E8E0CC")};
  // Title screen.
  QColor title_ink{QStringLiteral("#3E3026")};
  QColor ink_button_hover{QStringLiteral("#EDE2CC")};
  // A press goes darker than the hover tone, by 17, 21 and 26 steps: 237, 226, 204 becomes 220,
  // 205, 178. Keep that direction if either is changed, or the press reads as a release.
  QColor ink_button_pressed{QStringLiteral("#DCCDB2")};
  QColor ink_button_disabled{QStringLiteral("#EEE8DC")};
  QColor ink_button_disabled_rim{QStringLiteral("#B8AE9C")};
  QColor ink_button_disabled_text{QStringLiteral("#A39A8A")};
  // 99 is 60 percent, so what lies behind the chip shows through and shifts its colour;
  // title_chip_text has to stay legible over that mix.
  QColor title_chip{QStringLiteral("#99141B29")};
  QColor title_chip_text{QStringLiteral("#E8DFC8")};
  QColor title_sky_top{QStringLiteral("#0C1320")};
  QColor title_sky_bottom{QStringLiteral("#1E2A3A")};
  // ink at 20 of 255, about 8 percent; title_paper_shade_foot is the same ink at 85, or 33
  // percent. Only the alpha differs, so a blend between the two changes strength and not hue.
  QColor title_paper_shade{QStringLiteral("#142E2922")};
  QColor title_paper_shade_foot{QStringLiteral("#552E2922")};
  QColor title_subtitle{QStringLiteral("#D8CFB8")};
  // Character setup.
  QColor setup_gold_bright{QStringLiteral("#F5D77A")};
  QColor setup_detail{QStringLiteral("#C7BFAD")};
  QColor setup_disabled_paper{QStringLiteral("#8F8676")};
  QColor setup_disabled{QStringLiteral("#8A8476")};
  // The same colour as icon_cell_rim, which writes it as fractions. setup_gold_bright has the same
  // red but less blue (122 against 140), so it is more yellow.
  QColor setup_highlight{QStringLiteral("#F5D58C")};
  QColor setup_field_paper{QStringLiteral("#FBF7EE")};
  QColor setup_field{QStringLiteral("#10141C")};
  // The rims contrast with their own field: a dark one here for the near-white setup_field_paper,
  // a lighter one next for the near-black setup_field. Swapping the pair would weaken both
  // outlines.
  QColor setup_field_rim_paper{QStringLiteral("#4A4238")};
  QColor setup_field_rim{QStringLiteral("#8C7A4E")};
  QColor setup_ground_paper_bottom{QStringLiteral("#E2D6BF")};
  QColor yize_panel{QStringLiteral("#121822")};
  QColor yize_rule{QStringLiteral("#6B5A36")};
  QColor yize_text{QStringLiteral("#D9CFB8")};
  QColor icon_cell_paper{QStringLiteral("#E4D6BC")};
  QColor icon_cell{QColor::fromRgbF(0.09f, 0.12f, 0.16f, 0.95f)};
  // The fractions are bytes over 255: 0.960784 is 245, 0.835294 is 213 and 0.54902 is 140, which
  // makes F5D58C, the setup_highlight colour, at 95 percent.
  QColor icon_cell_rim{QColor::fromRgbF(0.960784f, 0.835294f, 0.54902f, 0.95f)};
  QColor marks_progress_ink{QStringLiteral("#2A2218")};
  // Works out at 240, 232, 208, the same as silk, fully opaque.
  QColor marks_progress_edge{QColor::fromRgbF(0.941176f, 0.909804f, 0.815686f, 1.0f)};
  QColor setup_toast{QColor::fromRgbF(0.06f, 0.07f, 0.09f, 0.94f)};
  QColor setup_toast_text{QStringLiteral("#F2E6C9")};
  // Run screen: ground, buttons, log cards, character panel and its popups.
  QColor run_ground_top{QStringLiteral("#0E1622")};
  // Half of run_ground_top in red and green, 7 and 11 against 14 and 22, and about half in blue.
  QColor run_ground_bottom{QStringLiteral("#070B12")};
  QColor run_dim{QStringLiteral("#8C000000")};
  QColor run_paper{QStringLiteral("#EAE0CC")};
  QColor run_button{QStringLiteral("#1E2A2E")};
  // The night button gets lighter when down, from 30, 42, 46 to 38, 54, 58. The paper tone on the
  // next line is darker than run_paper instead, since paper has little room left to brighten.
  QColor run_button_down{QStringLiteral("#26363A")};
  QColor run_button_paper_down{QStringLiteral("#DCCFB6")};
  QColor run_button_rim{QStringLiteral("#6B7F72")};
  QColor version_text{QStringLiteral("#9A8A5F")};
  // CC is 80 percent, so the card's final colour depends on the ground behind it. event_card_rim
  // is opaque and keeps its own.
  QColor event_card{QStringLiteral("#CC111A22")};
  QColor event_card_rim{QStringLiteral("#5E6E5A")};
  QColor event_card_rim_paper{QStringLiteral("#B9A78A")};
  QColor event_age{QStringLiteral("#C9B27A")};
  QColor event_age_paper{QStringLiteral("#8A6F45")};
  QColor event_text{QStringLiteral("#EDE6D2")};
  QColor event_flash{QStringLiteral("#FFF4D0")};
  QColor choice_hint{QStringLiteral("#B9AE93")};
  QColor panel_card{QStringLiteral("#1A2430")};
  QColor panel_rim{QStringLiteral("#3E4A52")};
  QColor panel_rim_paper{QStringLiteral("#C9B79A")};
  // D9 is 217 of 255, 85 percent, while panel_strip_paper is opaque: the night strip lets its
  // backdrop through and the paper one does not.
  QColor panel_strip{QStringLiteral("#D90F1620")};
  QColor panel_strip_paper{QStringLiteral("#EEE5D2")};
  QColor cap_badge_text{QStringLiteral("#FFF4E0")};
  // 191 of 255, a single step under shade's 192.
  QColor pill_shade{QStringLiteral("#BF000000")};
  // Bytes 10, 18, 20 in hex turned into fractions so that the alpha can be given as 0.96. The
  // divisor must stay 255.0: with a plain 255 the division is between integers and 0x10 / 255 is
  // 0, which would make the fill black.
  QColor tooltip_fill{QColor::fromRgbF(float(0x10 / 255.0), float(0x18 / 255.0), float(0x20 / 255.0), 0.96f)};
  // The same conversion: 53, C6, B8 in hex is 83, 198, 184, or about 0.33, 0.78, 0.72, at 70
  // percent.
  QColor tooltip_rim{QColor::fromRgbF(float(0x53 / 255.0), float(0xC6 / 255.0), float(0xB8 / 255.0), 0.7f)};
  QColor fate_scrim_paper{QStringLiteral("#E0241E18")};
  QColor kit_panel{QStringLiteral("#141C28")};
  QColor refund_card{QStringLiteral("#2A1E16")};
  QColor refund_title{QStringLiteral("#E3C27A")};
  QColor changelog_mark{QStringLiteral("#F2D25C")};
  QColor possession_card{QColor::fromRgbF(0.075f, 0.07f, 0.055f, 0.96f)};
  QColor toast_card{QStringLiteral("#E60B0F1C")};
  QColor toast_chip{QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.25f)};
  // Black like toast_chip, 30 percent against 25.
  QColor toast_chip_deep{QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.3f)};
  // Dao marks: the screen, its orbs and rows, the boards and the art viewer.
  QColor marks_sky_top{QStringLiteral("#141A28")};
  QColor marks_sky_mid{QStringLiteral("#0E121C")};
  QColor marks_sky_bottom{QStringLiteral("#07090E")};
  QColor marks_paper_top{QStringLiteral("#F4EEE2")};
  QColor marks_paper_mid{QStringLiteral("#F0E9DB")};
  QColor marks_paper_bottom{QStringLiteral("#EAE1CE")};
  QColor marks_box{QColor::fromRgbF(0.04f, 0.05f, 0.07f, 0.94f)};
  // hint's colour at 47, which is 71 of 255 or 28 percent.
  QColor node_axis{QStringLiteral("#47B9B0A0")};
  QColor node_fail{QStringLiteral("#C98B80")};
  QColor node_body{QStringLiteral("#9C968A")};
  QColor node_flash{QStringLiteral("#FFE9B8")};
  QColor board_gold{QColor::fromRgbF(0.94f, 0.84f, 0.55f, 1.0f)};
  // The suffix is the alpha in percent and board_gold without one is opaque. The red, green and
  // blue are repeated on each line, so a new gold means editing the whole run. They come to about
  // 240, 214, 140, one step of green from gold.
  QColor board_gold_85{QColor::fromRgbF(0.94f, 0.84f, 0.55f, 0.85f)};
  QColor board_gold_72{QColor::fromRgbF(0.94f, 0.84f, 0.55f, 0.72f)};
  QColor board_gold_45{QColor::fromRgbF(0.94f, 0.84f, 0.55f, 0.45f)};
  QColor board_gold_35{QColor::fromRgbF(0.94f, 0.84f, 0.55f, 0.35f)};
  QColor board_gold_10{QColor::fromRgbF(0.94f, 0.84f, 0.55f, 0.10f)};
  // About 128, 133, 145, within a step of status_grey though written separately.
  QColor board_tab_idle{QColor::fromRgbF(0.50f, 0.52f, 0.57f, 1.0f)};
  QColor board_pinned{QColor::fromRgbF(0.06f, 0.07f, 0.10f, 0.9f)};
  QColor art_ground{QStringLiteral("#040810")};
  QColor art_unlit{QStringLiteral("#D1D1D1")};
  // art_ground at 240 of 255, so 6 percent of the picture beneath still shows.
  QColor epic_veil{QStringLiteral("#F0040810")};
  QColor epic_text{QStringLiteral("#E8E1CC")};
  // Ending screen, the endings' gallery and art viewer.
  QColor ending_ground{QStringLiteral("#0B0F18")};
  QColor ending_muted{QStringLiteral("#9E9484")};
  QColor ending_label{QStringLiteral("#C9B889")};
  QColor ending_text{QStringLiteral("#D9CFB5")};
  // Exactly ten steps above ending_text in red, green and blue: 227, 217, 191 against 217, 207,
  // 181. Moving both by the same amount keeps that lift.
  QColor ending_summary{QStringLiteral("#E3D9BF")};
  QColor ending_warning{QStringLiteral("#E8A598")};
  QColor ending_panel{QStringLiteral("#B3121826")};
  // One bronze, 8C7440, at two strengths: 66 is 40 percent for the rim and 55 on the next line is
  // 33 percent for the rule.
  QColor ending_panel_rim{QStringLiteral("#668C7440")};
  QColor ending_rule{QStringLiteral("#558C7440")};
  QColor ending_button{QStringLiteral("#E61B2333")};
  // Has no alpha, unlike ending_button at E6 or 90 percent, so a press both lightens the button
  // and hides what was behind it.
  QColor ending_button_down{QStringLiteral("#2A3346")};
  QColor ending_button_rim{QStringLiteral("#C9A45A")};
  QColor ending_modal{QStringLiteral("#131A28")};
  QColor gallery_ground{QStringLiteral("#070A12")};
  QColor gallery_tile_rim{QStringLiteral("#7A6A44")};
  QColor gallery_tile_rim_locked{QStringLiteral("#3A4050")};
  QColor gallery_fade_top{QStringLiteral("#D9000000")};
  // The foot is the heavier end: 230 of 255 is 90 percent, against 217 or 85 percent at the top.
  QColor gallery_fade_foot{QStringLiteral("#E6000000")};
  // About 5, 8, 15, within one step of art_ground's 4, 8, 16, but a separate value.
  QColor ending_art_ground{QColor::fromRgbF(0.02f, 0.03f, 0.06f, 1.0f)};
  QColor ending_art_caption{QColor::fromRgbF(0.72f, 0.72f, 0.70f, 0.82f)};
  // Past lives.
  QColor lives_sky_top{QStringLiteral("#0B1020")};
  // The middle stop is the brightest of the three: 11, 16, 32 rises to 16, 22, 40 and then falls
  // to 5, 7, 13. marks_sky_top to marks_sky_bottom darkens all the way instead.
  QColor lives_sky_mid{QStringLiteral("#101628")};
  QColor lives_sky_bottom{QStringLiteral("#05070D")};
  QColor lives_motto{QStringLiteral("#A9A28F")};
  QColor star_glow{QStringLiteral("#B0B0B0")};
  // Black at 144 of 255, 56 percent, between shade_half and shade_soft.
  QColor star_label_shade{QStringLiteral("#90000000")};
};

}  // namespace xianlu
