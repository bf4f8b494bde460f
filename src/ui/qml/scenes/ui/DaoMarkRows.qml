import QtQuick
import Xianlu

// The cards of a DaoMarkRowModel, one DaoMarkNodeRow per row, made into
// `column` in the model's order, so the column holds only cards. A card's
// buttons scroll `scroll_area` when dragged and hand their presses back to
// the model.
Instantiator {
    id: rows
    required property Item column
    property Item scroll_area: null

    // A card hands its presses to the Instantiator by its id; Qt 6.4's lint takes an
    // outer id inside a delegate for unqualified.
    delegate: DaoMarkNodeRow {
        id: card
        required property var model
        required property int index
        objectName: model.row_name !== "" ? model.row_name : "DaoMarkNodeRow"
        tint: model.tint
        title_text: model.title_text
        title_color: model.title_color
        status_text: model.status_text
        status_color: model.status_color
        summary_text: model.summary_text
        summary_body: model.summary_body
        axis_width: model.axis_width
        axis_color: model.axis_color
        fail_visible: model.fail_visible
        fail_text: model.fail_text
        fail_color: model.fail_color
        tooltip_text: model.tooltip_text
        source_visible: model.source_visible
        source_label: model.source_label
        art_visible: model.art_visible
        run_row_visible: model.run_row_visible
        light_tint: model.light_tint
        glow_opacity: model.glow_opacity
        onSource_pressed: rows.model.press_source(index) // qmllint disable unqualified
        onArt_pressed: rows.model.press_art(index) // qmllint disable unqualified
        DragScroll.area: rows.scroll_area // qmllint disable unqualified
    }
    onObjectAdded: (index, card) => { card.parent = rows.column }
    // A card goes at once, not when it is deleted later.
    onObjectRemoved: (index, card) => {
        card.visible = false
        card.parent = null
    }
}
