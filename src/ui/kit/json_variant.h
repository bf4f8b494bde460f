#pragma once
// Records between QML and the core: a QVariant (map, list, text, number,
// colour) as a Json value and back.

#include <QVariant>

#include "core/json.h"

namespace xianlu {

// Colours become "#RRGGBB" (or Qt's "#AARRGGBB"); values JSON cannot hold become null.
Json to_json(const QVariant& value);
QVariant to_variant(const Json& value);

}  // namespace xianlu
