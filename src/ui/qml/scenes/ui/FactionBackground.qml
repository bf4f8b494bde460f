import QtQuick
import Xianlu

// A full-screen faction picture drawn through the background shader with its
// two tints; where the renderer has no shaders the picture shows as it is.
Item {
    id: bg
    property url source
    property color glow_tint: "white"
    property color beam_tint: "white"
    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software

    Image {
        id: picture
        anchors.fill: parent
        source: bg.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
        visible: !bg.shaded
    }
    ShaderEffect {
        objectName: "FactionShader"
        anchors.fill: parent
        visible: bg.shaded && picture.status === Image.Ready
        property variant source: picture
        property color glow_tint: bg.glow_tint
        property color beam_tint: bg.beam_tint
        fragmentShader: "qrc:/Xianlu/shaders/faction_background.frag.qsb"
    }
}
