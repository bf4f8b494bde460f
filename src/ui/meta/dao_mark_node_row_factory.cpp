#include "meta/dao_mark_node_row_factory.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include "core/log.h"
#include "kit/ui_button_metrics.h"
#include "setup/character_setup_widgets.h"
#include "shell/app_context.h"

namespace xianlu {

namespace {
const QUrl ROW_LAYOUT(QStringLiteral("qrc:/Xianlu/scenes/ui/DaoMarkNodeRow.qml"));
QString q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

QQuickItem* DaoMarkNodeRowFactory::make_row(QQuickItem* parent, const Json& node, const std::string& axis,
                                            DaoMarkNodeRowRules::RowOptions options,
                                            SourceCallback on_source_pressed, std::function<void()> on_art_pressed) {
  QQmlEngine* engine = parent ? qmlEngine(parent) : nullptr;
  if (!engine) return nullptr;
  options.has_art_action = static_cast<bool>(on_art_pressed);
  const DaoMarkNodeRowRules::RowLook look = DaoMarkNodeRowRules::make_row(node, axis, options);

  QQmlComponent component(engine, ROW_LAYOUT);
  QObject* obj = component.beginCreate(engine->rootContext());
  auto* card = qobject_cast<QQuickItem*>(obj);
  if (!card) {
    log_line("DaoMarkNodeRowFactory: " + component.errorString().toStdString());
    delete obj;
    return nullptr;
  }
  card->setParentItem(parent);
  card->setParent(parent);
  card->setProperty("tint", QColor::fromRgbF(std::min(look.tint.r, 1.0), std::min(look.tint.g, 1.0),
                                             std::min(look.tint.b, 1.0), look.tint.a));
  card->setProperty("title_text", q(look.title));
  card->setProperty("title_color", QColor(q(look.title_color)));
  card->setProperty("status_text", q(look.status));
  card->setProperty("status_color", QColor(q(look.status_color)));
  card->setProperty("summary_text", q(look.summary));
  card->setProperty("summary_body", look.summary_body_style);
  card->setProperty("axis_width", look.axis_width);
  card->setProperty("axis_color", QColor(q(look.axis_color)));
  card->setProperty("fail_visible", look.fail_visible);
  card->setProperty("fail_text", q(look.fail_text));
  card->setProperty("fail_color", QColor(q(look.fail_color.empty() ? "#C98B80" : look.fail_color)));
  card->setProperty("tooltip_text", q(look.tooltip));
  card->setProperty("source_visible", look.source_visible);
  card->setProperty("source_label", q(look.source_label));
  card->setProperty("art_visible", look.art_visible);
  card->setProperty("run_row_visible", look.run_row_visible);
  component.completeCreate();

  if (look.source_visible && on_source_pressed) {
    const Json entry = json::get_object(options.source, "entry");
    auto* relay = new FunctionRelay(card, [on_source_pressed, entry] { on_source_pressed(entry); });
    QObject::connect(card, SIGNAL(source_pressed()), relay, SLOT(run()));
  }
  if (look.art_visible) {
    auto* relay = new FunctionRelay(card, std::move(on_art_pressed));
    QObject::connect(card, SIGNAL(art_pressed()), relay, SLOT(run()));
  }
  // The run button is at least as wide as its text plus 150, the art button plus 96.
  const std::pair<const char*, double> widths[] = {{"RunButton", 150}, {"ArtButton", 96}};
  for (const auto& [name, extra] : widths)
    if (QQuickItem* button = card->findChild<QQuickItem*>(QLatin1String(name)))
      button->setProperty("minimum_size", QSizeF(UiButtonMetrics::text_safe_width(button, 0, extra),
                                                 UiButtonMetrics::CHOICE_MINI_HEIGHT));
  return card;
}

QVariantMap DaoMarkNodeRowFactory::make_detail_panel_style() {
  const int m = DaoMarkNodeRowRules::DETAIL_PANEL_MARGIN;
  return QVariantMap{{"texture", QString::fromLatin1(DaoMarkNodeRowRules::DETAIL_PANEL_TEXTURE)},
                     {"texture_margin_left", m}, {"texture_margin_top", m}, {"texture_margin_right", m},
                     {"texture_margin_bottom", m}, {"content_margin", 0}};
}

}  // namespace xianlu
