/*
 * Turns the update log's rules and entries into Qt values for the layout, and carries its two
 * writes to the save: marking the news read and claiming the update's sand. Both writes name the
 * latest version. Questions about the save answer no, and the writes do nothing, when there is no
 * app context to reach the save manager through.
 */
#include "about/changelog_popup.h"

#include "economy/sand_economy.h"
#include "progression/meta_progression_definitions.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "store/save_manager.h"
#include "ui_rules/about/about_rules.h"
#include "ui_rules/about/changelog.h"

namespace xianlu {

namespace {
SaveManager* saves() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().save_manager() : nullptr;
}
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

double ChangelogPopupItem::panel_width() { return ChangelogPopup::PANEL_WIDTH; }
double ChangelogPopupItem::panel_margin_h() { return ChangelogPopup::PANEL_MARGIN_H; }
int ChangelogPopupItem::item_font_size() { return ChangelogPopup::ITEM_FONT_SIZE; }
int ChangelogPopupItem::update_sand_reward() {
  return static_cast<int>(MetaProgressionDefinitions::UPDATE_SAND_REWARD);
}

QString ChangelogPopupItem::latest_version() { return q(ChangelogPopup::latest_version()); }

bool ChangelogPopupItem::has_unseen_update() {
  SaveManager* s = saves();
  return s && ChangelogPopup::has_unseen_update(*s);
}

void ChangelogPopupItem::mark_read() {
  if (SaveManager* s = saves()) s->mark_changelog_seen(ChangelogPopup::latest_version());
}

// Nested lists and maps, in the catalogue's order: an entry holds sections, a section holds a
// header and its items. The map keys are what a reader looks values up by, so renaming one must be
// matched there.
QVariantList ChangelogPopupItem::entries() {
  QVariantList out;
  for (const ChangelogEntry& e : ChangelogPopup::CHANGELOG()) {
    QVariantList sections;
    for (const ChangelogSection& s : e.sections) {
      QStringList items;
      for (const std::string& item : s.items) items << q(item);
      sections.push_back(QVariantMap{{"header", q(s.header)}, {"items", items}});
    }
    out.push_back(QVariantMap{{"version", q(e.version)},
                              {"title", q(e.title)},
                              {"date", q(e.date)},
                              {"notice", q(e.notice)},
                              {"sections", sections}});
  }
  return out;
}

bool ChangelogPopupItem::claim_offered() {
  SaveManager* s = saves();
  return s && ChangelogPopup::update_claim_offered(*s, ChangelogPopup::CHANGELOG());
}

// Without a save manager the reply keeps its default values.
SandClaimReply ChangelogPopupItem::claim_update_sand() {
  SandClaimReply out;
  SaveManager* s = saves();
  if (!s) return out;
  const Json result = s->sand().claim_update_sand(ChangelogPopup::latest_version());
  const std::int64_t balance = json::get_int(s->profile_store().get_meta_progression_profile(), "reincarnation_sand");
  const std::optional<AboutRules::Feedback> line = AboutRules::claim_feedback(result, balance);
  // Taken from the claim's result apart from the feedback, so the two are independent: a reply may
  // say the claim is used up and still carry no line. Text and colours are filled only when
  // `feedback` is true.
  out.claimed = AboutRules::claim_used_up(result);
  out.feedback = line.has_value();
  if (line) {
    const Rgba c = line->colour();
    out.text = q(line->text);
    out.color = QColor::fromRgbF(c.r, c.g, c.b, c.a);
    out.gold = line->gold;
  }
  return out;
}

double ChangelogPopupItem::wrap_width(double bullet_width) { return ChangelogPopup::wrap_width(bullet_width); }

// Returns the new width to wrap at, or -1.0 when the stored one should stay. The tracker is built
// afresh from `stored_width` on each call and nothing is remembered here, so the caller must keep
// a returned width and pass it in next time.
double ChangelogPopupItem::rewrap_width(double stored_width, double label_width) {
  ChangelogPopup::WrapWidth w(stored_width);
  return w.resized(label_width) ? w.width() : -1.0;
}

}  // namespace xianlu
