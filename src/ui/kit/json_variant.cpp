/*
 * Converts values recursively in both directions, choosing each case by the type held. The round
 * trip keeps structure but not every type: a colour comes back as text, and null comes back as an
 * invalid variant, which converts to null again.
 */
#include "json_variant.h"

#include <QColor>
#include <QJSValue>
#include <QVariantList>
#include <QVariantMap>

namespace xianlu {

Json to_json(const QVariant& value) {
  QVariant v = value;
  // A script value is unwrapped first so that the switch sees the type inside it.
  if (v.canConvert<QJSValue>() && v.metaType().id() == qMetaTypeId<QJSValue>()) v = v.value<QJSValue>().toVariant();
  switch (v.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return nullptr;
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      return v.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
      return v.toDouble();
    case QMetaType::QString:
      return v.toString().toStdString();
    case QMetaType::QColor: {
      const QColor c = v.value<QColor>();
      // Opaque red gives "#FF0000"; with alpha 128 it gives "#80FF0000", alpha first.
      return (c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb)).toUpper().toStdString();
    }
    case QMetaType::QVariantMap: {
      Json out = Json::object();
      const QVariantMap map = v.toMap();
      for (auto it = map.constBegin(); it != map.constEnd(); ++it) out[it.key().toStdString()] = to_json(it.value());
      return out;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      Json out = Json::array();
      for (const QVariant& item : v.toList()) out.push_back(to_json(item));
      return out;
    }
    default:
      // Other types are tried as map, then list, then text. The converted map or list has the
      // exact type of a case above, so the recursion cannot return here with the same value.
      if (v.canConvert<QVariantMap>()) return to_json(QVariant(v.toMap()));
      if (v.canConvert<QVariantList>()) return to_json(QVariant(v.toList()));
      if (v.canConvert<QString>()) return v.toString().toStdString();
      return nullptr;
  }
}

QVariant to_variant(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Integers are tested before numbers in general, as is_number() accepts them too and a double
  // would lose digits beyond 2^53.
  if (value.is_number_integer()) return QVariant::fromValue<qlonglong>(value.get<std::int64_t>());
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_array()) {
    QVariantList list;
    for (const Json& item : value) list.push_back(to_variant(item));
    return list;
  }
  if (value.is_object()) {
    QVariantMap map;
    for (const auto& [k, item] : value.items()) map.insert(QString::fromStdString(k), to_variant(item));
    return map;
  }
  return {};
}

}  // namespace xianlu
