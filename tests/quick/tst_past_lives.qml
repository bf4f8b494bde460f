import QtQuick
import QtTest
import Xianlu
import XianluTest

// A player with eight finished lives: from the title into the past lives, a
// star opens its life on the ending screen, whose back control returns here;
// the gallery opens, a tile's art opens in the viewer, and back again.
Item {
    id: root
    width: 720
    height: 1280

    TestCase {
        id: test
        name: "PastLives"
        when: windowShown

        Component {
            id: shell_component
            AppShell { width: 720; height: 1280; start_path: "scenes/start_screen" }
        }

        function init() { AppContext.clock.reset() }

        function named(shell, name) {
            const found = findChild(shell.screen, name)
            verify(found !== null, name)
            return found
        }

        function settle_past_lives(shell) {
            tryCompare(AppContext.router, "current_path", "scenes/past_lives_screen")
            tryVerify(function() { return shell.screen !== null && shell.screen.objectName === "PastLivesScreen" })
            AppContext.clock.advance(1.0)
            verify(shell.screen.model.entry_finished)
            return shell.screen.model
        }

        function test_from_the_title_through_a_star_and_the_gallery() {
            verify(PastLivesProbe.seed_lives())
            const shell = createTemporaryObject(shell_component, root)
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
            AppContext.clock.advance(2.17)
            if (shell.screen.model.consent_overlay_visible) mouseClick(named(shell, "PrivacyAcceptButton"))
            const entry = named(shell, "PastLivesButton")
            tryVerify(function() { return entry.visible && entry.width > 0 })
            // The entries row lays itself out again once the entry shows.
            wait(50)
            mouseClick(entry)
            let screen = settle_past_lives(shell)
            compare(screen.stars.length, 7)

            // The veil is gone: a star takes the tap and opens its life.
            const star = named(shell, "Star_0")
            mouseClick(star, star.width / 2, 40)
            tryCompare(AppContext.router, "current_path", "scenes/ending_screen")
            tryVerify(function() { return shell.screen !== null && shell.screen.model && shell.screen.model.mode === "archive_view" })
            compare(shell.screen.model.ending_title, "羽化登仙")
            AppContext.clock.advance(5.0)
            const back = named(shell, "RestartButton")
            tryVerify(function() { return back.visible && back.enabled })
            mouseClick(back)
            screen = settle_past_lives(shell)

            // The list: the selected order does not refill it.
            mouseClick(named(shell, "ReviewButton"))
            verify(named(shell, "ListOverlay").visible)
            const fills = screen.list_fill_count
            mouseClick(named(shell, "SortRecentButton"))
            compare(screen.list_fill_count, fills)
            mouseClick(named(shell, "CloseListButton"))
            verify(!named(shell, "ListOverlay").visible)

            // The gallery, a tile's viewer with its chrome, and back.
            mouseClick(named(shell, "GalleryButton"))
            const gallery = named(shell, "EndingGalleryOverlay")
            verify(gallery.visible)
            compare(gallery.model.title, "全部 7/81")
            for (let i = 0; i < 10; ++i) AppContext.clock.advance(0.016)
            compare(gallery.model.pending_jobs, 0)
            const tile = named(shell, "Tile_ascended")
            const art = findChild(tile, "ArtLink")
            verify(art !== null && art.enabled)
            mouseClick(art)
            const viewer = named(shell, "EndingArtViewer")
            verify(!viewer.model.chrome_visible)
            mouseClick(viewer, viewer.width / 2, viewer.height / 3)
            AppContext.clock.advance(0.03)
            mouseClick(viewer, viewer.width / 2, viewer.height / 3)
            verify(viewer.model.chrome_visible, "two presses 30 ms apart toggle once")
            compare(named(shell, "Pager").text.indexOf("1 / "), 0)
            mouseClick(named(shell, "ViewerReturnButton"))
            tryVerify(function() { return findChild(shell.screen, "EndingArtViewer") === null })
            mouseClick(named(shell, "GalleryReturnButton"))
            verify(!gallery.visible)

            mouseClick(named(shell, "ReturnButton"))
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        }

        // Runs last (cases run by name): it leaves the router on the title.
        // Escape closes the delete question, then the list, then leaves as
        // 返回 does; the gallery and its viewer take no key.
        function test_the_back_key_closes_the_list_then_leaves_but_not_the_gallery() {
            verify(PastLivesProbe.seed_lives())
            const shell = createTemporaryObject(shell_component, root, { start_path: "scenes/past_lives_screen" })
            const screen = settle_past_lives(shell)

            mouseClick(named(shell, "ReviewButton"))
            const row = named(shell, "ListRow_0")
            tryVerify(function() { return row.width > 0 })
            mouseClick(findChild(row, "DeleteButton"))
            verify(screen.delete_confirm_visible)
            keyClick(Qt.Key_Escape)
            verify(!screen.delete_confirm_visible)
            verify(named(shell, "ListOverlay").visible)
            keyClick(Qt.Key_Escape)
            verify(!named(shell, "ListOverlay").visible)
            compare(AppContext.router.current_path, "scenes/past_lives_screen")

            mouseClick(named(shell, "GalleryButton"))
            const gallery = named(shell, "EndingGalleryOverlay")
            mouseClick(findChild(named(shell, "Tile_ascended"), "ArtLink"))
            const viewer = named(shell, "EndingArtViewer")
            keyClick(Qt.Key_Escape)
            verify(viewer.visible && gallery.visible)
            mouseClick(viewer, viewer.width / 2, viewer.height / 3)
            mouseClick(named(shell, "ViewerReturnButton"))
            tryVerify(function() { return findChild(shell.screen, "EndingArtViewer") === null })
            keyClick(Qt.Key_Escape)
            verify(gallery.visible)
            compare(AppContext.router.current_path, "scenes/past_lives_screen")
            mouseClick(named(shell, "GalleryReturnButton"))

            keyClick(Qt.Key_Escape)
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        }
    }
}
