import QtQuick
import Xianlu

// A full-height compact button of a cloud dialog.
KitButton {
    theme_variation: "ChoiceCompactButton"
    minimum_size: Qt.size(0, 56)
    font.pixelSize: 20
}
