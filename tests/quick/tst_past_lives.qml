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
            verify(shell.screen.entry_finished)
            return shell.screen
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
            tryVerify(function() { return shell.screen !== null && shell.screen.mode === "archive_view" })
            compare(shell.screen.ending_title, "羽化登仙")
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
            compare(gallery.title, "全部 7/81")
            for (let i = 0; i < 10; ++i) AppContext.clock.advance(0.016)
            compare(gallery.pending_jobs, 0)
            const tile = named(shell, "Tile_ascended")
            const art = findChild(tile, "ArtLink")
            verify(art !== null && art.enabled)
            mouseClick(art)
            const viewer = named(shell, "EndingArtViewer")
            verify(!viewer.chrome_visible)
            mouseClick(viewer, viewer.width / 2, viewer.height / 3)
            AppContext.clock.advance(0.03)
            mouseClick(viewer, viewer.width / 2, viewer.height / 3)
            verify(viewer.chrome_visible, "two presses 30 ms apart toggle once")
            compare(named(shell, "Pager").text.indexOf("1 / "), 0)
            mouseClick(named(shell, "ViewerReturnButton"))
            tryVerify(function() { return findChild(shell.screen, "EndingArtViewer") === null })
            mouseClick(named(shell, "GalleryReturnButton"))
            verify(!gallery.visible)

            mouseClick(named(shell, "ReturnButton"))
            tryCompare(AppContext.router, "current_path", "scenes/start_screen")
        }
    }
}
