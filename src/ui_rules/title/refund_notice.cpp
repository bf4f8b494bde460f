/*
 * Turns the pending refund into a displayable notice, taking it from the save manager before
 * checking it, so a rejected one is used up too.
 */
#include "ui_rules/title/refund_notice.h"

#include "core/format.h"
#include "store/save_manager.h"

namespace xianlu {

std::optional<RefundNotice::Shown> RefundNotice::try_show(SaveManager& save_manager) {
  const Json notice = save_manager.consume_possession_refund_notice();
  if (!notice.is_object() || notice.empty()) return std::nullopt;
  Shown shown;
  shown.sand = json::get_int(notice, "sand");
  if (shown.sand <= 0) return std::nullopt;  // consumed all the same
  shown.items = json::string_list(json::array_ref(notice, "items"));
  shown.body = _body_text(shown.sand, shown.items);
  return shown;
}

std::string RefundNotice::_body_text(std::int64_t sand, const std::vector<std::string>& items) {
  std::string names;
  // The separator goes before each name but the first: A and B give "A、B".
  for (const std::string& item : items) names += (names.empty() ? "" : "、") + item;
  // Two or more items take the wording with 皆, "all".
  if (items.size() > 1) return tfmt("上一生身怀%s，皆未逢其机。\n所费 %d 轮回沙，已尽数归还。", names, sand);
  return tfmt("上一生身怀%s，未逢其触发之机。\n所费 %d 轮回沙，已尽数归还。", names, sand);
}

}  // namespace xianlu
