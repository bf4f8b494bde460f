#pragma once
// The release notes popup as QML sees it (`ChangelogPopup`): whether the
// newest notes are unread, marking them read, the table as records, the
// update sand claim and the widths its bullet texts wrap for. No instance
// state: the about screen declares the layer and says when it is open.

#include <QColor>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

// What a claim of the update sand answers: whether the claim is used up, and
// the feedback line to show, if any.
class SandClaimReply {
  Q_GADGET
  QML_VALUE_TYPE(sand_claim_reply)
  Q_PROPERTY(bool claimed MEMBER claimed)
  Q_PROPERTY(bool feedback MEMBER feedback)
  Q_PROPERTY(QString text MEMBER text)
  Q_PROPERTY(QColor color MEMBER color)
  Q_PROPERTY(bool gold MEMBER gold)

 public:
  bool claimed = false;
  bool feedback = false;
  QString text;
  QColor color;
  bool gold = false;
};

class ChangelogPopupItem : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ChangelogPopup)
  QML_SINGLETON
  Q_PROPERTY(double PANEL_WIDTH READ panel_width CONSTANT)
  Q_PROPERTY(double PANEL_MARGIN_H READ panel_margin_h CONSTANT)
  Q_PROPERTY(int ITEM_FONT_SIZE READ item_font_size CONSTANT)
  Q_PROPERTY(int DOT_FONT_SIZE READ item_font_size CONSTANT)
  Q_PROPERTY(int UPDATE_SAND_REWARD READ update_sand_reward CONSTANT)

 public:
  using QObject::QObject;
  static double panel_width();
  static double panel_margin_h();
  static int item_font_size();
  static int update_sand_reward();

  Q_INVOKABLE static QString latest_version();
  Q_INVOKABLE static bool has_unseen_update();
  // Marks the newest version read.
  static void mark_read();
  // The table: {version, title, date, notice, sections: [{header, items: [text]}]}.
  Q_INVOKABLE static QVariantList entries();
  Q_INVOKABLE static bool claim_offered();
  // Claims the update sand.
  Q_INVOKABLE static xianlu::SandClaimReply claim_update_sand();
  Q_INVOKABLE static double wrap_width(double bullet_width);
  // The new wrap width of a resized label, or -1 when it keeps its lines.
  Q_INVOKABLE static double rewrap_width(double stored_width, double label_width);
};

}  // namespace xianlu
