import QtQuick
import Xianlu

// The gold flash and rings around the Dao-mark button, painted from the
// controller `model`; it takes no presses.
Item {
    id: host
    objectName: "DaoMarkIconRipple"
    readonly property DaoMarkIconRippleBase model: ripple

    DaoMarkIconRippleBase { id: ripple }
    DaoMarkIconRippleCanvas {
        objectName: "RippleCanvas"
        anchors.fill: parent
        ripple: ripple
    }
}
