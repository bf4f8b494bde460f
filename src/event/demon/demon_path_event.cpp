// The demon path's choice and advance cards.

#include "event/demon/demon_path_event.h"

namespace xianlu {

namespace {

// Builds the two cards that offer the demon path as plain Json records, reading and changing no
// game state. Both embrace options share the tag effect made here and carry demon_sever_bonds
// beside their effects, not among them. The other option differs by card: holding on forces an
// ending, refusing only lowers the inner demon.
Json demon_path_tag_effects() {
  return Json::array({Json{{"type", "tag_add"}, {"tag", "魔道中人"}, {"category", "ming"}, {"rarity", "red"}}});
}

}  // namespace

// Returns string literals, so the pointer stays valid for the whole program. "none" has no branch
// of its own and shares the last line with unknown names.
const char* DemonPathEvent::embrace_result_text(std::string_view variant) {
  if (variant == "spouse") return "你最后看了一眼道侣的方向，那根系了半生的线，被你亲手一寸寸掐断。";
  if (variant == "sect")
    return "你转身朝山门的方向遥遥一拜，从此与宗门恩断义绝；名册上你的名字，当夜便被朱笔勾去。";
  if (variant == "clan") return "要斩的族亲之缘，早在你被逐出族谱那年就断了。这一回，竟无一物可斩。";
  if (variant == "demonic_sect")
    return "魔门从不拦你这一步。你斩去的，只是心底最后一缕正道的影子。";
  return "尘世再无牵挂。你仰天一笑，抬脚踏进了魔途。";
}

// The variant changes only the embrace option's result text; the card's text, the hold option and
// the effects stay the same.
Json DemonPathEvent::build_choice_event(std::string_view variant) {
  Json hold = {{"id", CHOICE_HOLD},
               {"text", "以道心镇压，死守清明"},
               {"result_text", "你燃尽最后一点道心，连同余下的寿元一并压了上去。心魔低吼着沉下，四下归于寂静——你也随它一同静了。"},
               {"effects", Json::array({Json{{"type", "forced_ending"}, {"ending", "demon_death"}, {"chosen", true}}})}};
  Json embrace = {{"id", CHOICE_EMBRACE},
                  {"text", "斩断尘缘，以身入魔"},
                  {"result_text", embrace_result_text(variant)},
                  {"effects", demon_path_tag_effects()},
                  {"demon_sever_bonds", true}};
  return Json{{"id", EVENT_ID},
              {"mode", "choice"},
              {"title", "道魔之抉"},
              {"advance_override", 0},
              {"text",
               "心魔已漫过头顶，正拖着你往深渊里沉。残躯之中只剩最后一线清明：守住它，便是身死道消；"
               "松开手纵身一跃，便能借魔道活下去。"},
              {"choices", Json::array({std::move(hold), std::move(embrace)})}};
}

// The variant picks the opening sentence, and the shared tail is appended to it.
Json DemonPathEvent::build_advance_event(std::string_view text_variant) {
  const char* tail =
      "那声音把你的疲惫、你余下的年岁都看得清清楚楚。它说心魔离死线尚远，此刻点头，魔途自开；"
      "你若不肯，它便接着等。";
  std::string body;
  if (text_variant == "stage2")
    body = "魔气早已渗进道基，夜夜都有一个声音在耳边低语。";
  else if (text_variant == "stage1_sect")
    body = "你本就在魔门中修行，那枚魔种已在心底扎了根。那声音说：宗门从来不曾拦在你前头。";
  else
    body = "半魔之躯已然成形，那声音夜夜都来。";
  body += tail;
  Json embrace = {{"id", CHOICE_EMBRACE},
                  {"text", "就此点头，以身入魔"},
                  {"result_text", embrace_result_text(text_variant == "stage1_sect" ? "demonic_sect" : "none")},
                  {"effects", demon_path_tag_effects()},
                  {"demon_sever_bonds", true}};
  // Refusing costs nothing and takes 3 off the inner demon, so 50 becomes 47.
  Json refuse = {{"id", CHOICE_REFUSE},
                 {"text", "咬碎这句低语，守住人身"},
                 {"result_text", "你生生咬碎了那句低语。它退回更深处，却没有走远；胸口倒是松快了些。"},
                 {"effects", Json::array({Json{{"type", "stat_delta"}, {"stat", "inner_demon"}, {"delta", -3}}})}};
  return Json{{"id", ADVANCE_EVENT_ID},
              {"mode", "choice"},
              {"title", "魔种低语"},
              {"advance_override", 0},
              {"text", std::move(body)},
              {"choices", Json::array({std::move(embrace), std::move(refuse)})}};
}

}  // namespace xianlu
