// Editing on the real editor as a designer's hand does it, with xdotool: clicks land in the cell
// under the pointer however it got there, a fast drag paints every cell it crossed, the close box
// asks as File > Exit does, the wheel scrolls the view, the tab row's arrows leave the brush panel
// drawn, and a selected tile under a pickup shows its marker.
#include "OnScreen.h"

#include <X11/Xlib.h>

#include <boost/filesystem.hpp>

#include <string>

namespace {

using namespace onscreen;

// What a window manager sends the program when the window's close box is clicked.
void clickCloseBox(const Geometry& g) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(std::stoul(g.id));
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

// To a client point of the level view.
void moveInView(const Geometry& g, int x, int y) {
    moveTo(viewX(g, x), viewY(g, y));
}

bool hasLine(const std::string& level, const std::string& line) {
    return level.find("\n" + line + " \r") != std::string::npos;
}

using EditingOnScreenTest = LevelOnScreenTest;

// The pointer rests in one cell and jumps to another to click; it comes up to a cell border in
// small steps and clicks one pixel past it, from either side; a pickup goes on its 5-unit grid
// where the pointer is; one fast motion of a held button paints every cell on its way, and a
// stroke whose turns arrive together with its release keeps its corner.
TEST_F(EditingOnScreenTest, ClicksAndDragsLandUnderThePointer) {
    // The pointer rests in the probe cell until the editor has drawn it there.
    ASSERT_TRUE(settle(main, png));
    moveTo(cellX(main, 2), cellY(main, 2));
    clickHere();

    // The border between columns 1 and 2 lies between client x 99 and 100.
    for (int x = 88; x <= 100; x += 3)
        moveInView(main, x, 225);
    clickHere();
    for (int x = 111; x >= 99; x -= 3)
        moveInView(main, x, 325);
    clickHere();

    // One motion from column 1 to column 6, then down two rows, with the button held.
    moveInView(main, 75, 375);
    xdo("mousedown 1");
    moveInView(main, 325, 380);
    moveInView(main, 330, 475);
    xdo("mouseup 1");

    // An L-shaped stroke from column 4 along row 1 to column 7, down to row 4, given in one run of
    // xdotool: the editor reads its motions and the release together, and still paints the corner
    // and both legs, not the diagonal from the press to the release.
    const auto at = [&](int x, int y) {
        return std::to_string(viewX(main, x)) + " " + std::to_string(viewY(main, y));
    };
    moveInView(main, 225, 75);
    xdo("mousedown 1 mousemove " + at(375, 80) + " mousemove " + at(380, 225) + " mouseup 1");
    pointer().x = viewX(main, 380);
    pointer().y = viewY(main, 225);

    // A pickup at client (112, 133): 5-unit cell (22, 26). Then the tiles again.
    clickScreen(main, panelX(main, 160), panelY(main, 48 + 11));
    raise(main);
    moveInView(main, 400, 30);
    moveInView(main, 112, 133);
    clickHere();
    clickScreen(main, panelX(main, 20), panelY(main, 48 + 11));

    const std::string text = save();
    EXPECT_TRUE(hasLine(text, "0 2 2 4")) << text;
    EXPECT_TRUE(hasLine(text, "0 2 4 4")) << "1 px right of the border: " << text;
    EXPECT_TRUE(hasLine(text, "0 1 6 4")) << "1 px left of the border: " << text;
    for (const char* cell : {"1 7", "2 7", "3 7", "4 7", "5 7", "6 7", "6 8", "6 9"})
        EXPECT_TRUE(hasLine(text, std::string("0 ") + cell + " 4")) << "not painted: " << cell << "\n"
                                                                    << text;
    for (const char* cell : {"4 1", "5 1", "6 1", "7 1", "7 2", "7 3", "7 4"})
        EXPECT_TRUE(hasLine(text, std::string("0 ") + cell + " 4"))
            << "not painted by the L: " << cell << "\n"
            << text;
    for (const char* cell : {"5 2", "6 3"})
        EXPECT_FALSE(hasLine(text, std::string("0 ") + cell + " 4"))
            << "the L cut its corner: " << cell << "\n"
            << text;
    EXPECT_TRUE(hasLine(text, "2 22 26 1")) << text;
    for (const char* rested : {"\n0 8 8 ", "\n0 9 8 "})
        EXPECT_EQ(text.find(rested), std::string::npos) << "a block where the pointer rested: " << text;
}

// The close box asks "Save it?" as Exit does: Escape leaves the box up, No closes the program, and
// Yes on a level with a file of its own saves it there and closes.
TEST_F(EditingOnScreenTest, TheCloseBoxAsksAsExitDoes) {
    clickCell(main, 1, 1, png);
    clickCloseBox(main);
    Geometry box;
    ASSERT_TRUE(findWindow("Close", box)) << "the close box did not ask";
    raise(box);
    moveTo(box.x + box.width / 2, box.y + 10);
    xdo("key Escape");

    // No keeps the level unsaved and closes: two buttons of 80 pixels 8 apart, centred along the
    // bottom. Held down, it shows pressed once the box has taken the Escape before it.
    ASSERT_TRUE(holdBoxButton(box, box.x + (box.width - 168) / 2 + 128, box.y + box.height - 28, png));
    EXPECT_TRUE(findWindowNow("Close")) << "Escape closed the box";
    xdo("mouseup 1");
    EXPECT_TRUE(waitFor([&] { return !running(*editor); })) << "No did not close the program";
    EXPECT_FALSE(boost::filesystem::exists(level)) << "No saved the level";

    // Yes on a level that has its own file saves it there, asking nothing more, and closes.
    editor = std::make_unique<EditorProcess>(level);
    ASSERT_TRUE(settledWindow(kTitle, main, png));
    clickCell(main, 2, 1, png);
    clickCloseBox(main);
    ASSERT_TRUE(findWindow("Close", box));
    clickScreen(box, box.x + (box.width - 168) / 2 + 40, box.y + box.height - 28);
    EXPECT_TRUE(waitFor([&] { return !running(*editor); }))
        << "Yes with a saved level did not close the program";
    EXPECT_FALSE(findWindowNow("Save As"));
    EXPECT_TRUE(hasLine(readLevel(level), "0 2 1 4")) << readLevel(level);
}

// On the real windows: after a click on the tab already shown the keys still reach the level
// (Ctrl+Z undoes); blocks copied with Ctrl+C go through the desktop's clipboard and Ctrl+V pastes
// them under the pointer, where a click drops them; the title shows "*" while unsaved.
TEST_F(EditingOnScreenTest, KeysAfterATabClickAndCopyPasteThroughTheClipboard) {
    clickCell(main, 1, 1, png);
    clickCell(main, 2, 1, png);
    clickScreen(main, panelX(main, 20), panelY(main, 48 + 11));  // Tiles, already shown
    hoverCell(main, 5, 5);
    xdo("key ctrl+z");
    EXPECT_TRUE(findWindow("\\*reach.klf - Ostrelle Level Editor", main)) << "no \"*\" while unsaved";
    std::string text = save();
    EXPECT_TRUE(hasLine(text, "0 1 1 4")) << text;
    EXPECT_FALSE(hasLine(text, "0 2 1 4")) << "Ctrl+Z after the tab click did nothing: " << text;

    hoverCell(main, 5, 5);
    xdo("key ctrl+a");
    xdo("key ctrl+c");
    hoverCell(main, 3, 4);
    xdo("key ctrl+v");
    hoverCell(main, 4, 4);
    clickHere();
    text = save();
    EXPECT_TRUE(hasLine(text, "0 1 1 4")) << text;
    EXPECT_TRUE(hasLine(text, "0 4 4 4")) << "the paste did not land under the pointer: " << text;
}

// The wheel scrolls the view, not the brush panel, three cells a notch; the tab row's arrows leave
// the panel of the tab reached drawn; a tile selected under a pickup shows its marker's frame.
TEST_F(EditingOnScreenTest, WheelTabArrowsAndMarkers) {
    // A tile with a pickup on it, selected; a tile at (1, 7) to watch the wheel by.
    clickCell(main, 4, 4, png);
    clickCell(main, 1, 7, png);
    clickScreen(main, panelX(main, 160), panelY(main, 48 + 11));
    clickCell(main, 4, 4, png);
    clickScreen(main, panelX(main, 20), panelY(main, 48 + 11));
    clickScreen(main, panelX(main, 8), panelY(main, 12));  // Select
    hoverCell(main, 4, 4);
    clickHere();
    // Select mode shows no cell cursor to wait for: the marker's frame along the cell's left edge,
    // beside the pickup in its middle, is waited for.
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& shot) {
        return greenish(shot, cellX(main, 4) - 22, cellY(main, 4));
    })) << "no marker on the tile under the pickup";
    {
        const Screenshot shot(png);
        ASSERT_TRUE(shot.valid());
        EXPECT_FALSE(greenish(shot, cellX(main, 1) - 22, cellY(main, 7))) << "a marker on an unselected tile";
    }
    clickScreen(main, panelX(main, 64), panelY(main, 12));  // Draw, whose cursor the steps wait for

    // Two notches down: the tile of row 7 shows six cells higher, in row 1.
    hoverCell(main, 6, 6);
    xdo("click 5");
    xdo("click 5");
    ASSERT_TRUE(settle(main, png));
    {
        const Screenshot shot(png);
        int empty[3];
        shot.colour(cellX(main, 5) + 10, cellY(main, 5) + 10, empty);
        EXPECT_GT(shot.difference(cellX(main, 1), cellY(main, 1) + 4, empty), 20)
            << "the view did not scroll";
        EXPECT_LT(shot.difference(cellX(main, 1), cellY(main, 7), empty), 8) << "the view did not scroll";
    }

    // Along the tab row to the triggers, which show their rows, and back with the other arrow:
    // the rows stay drawn.
    for (int i = 0; i < 5; ++i)
        clickScreen(main, panelX(main, 190), panelY(main, 48 + 11));
    clickScreen(main, panelX(main, 130), panelY(main, 48 + 11));
    clickScreen(main, panelX(main, 176), panelY(main, 48 + 11));
    EXPECT_TRUE(waitForScreen(main, png, [&](const Screenshot& s) {
        // The first row's drop-down list (from client x 90 of the brush panel, y 70 + 10 to 32): a
        // white field with its text, where a blank panel is grey.
        int white = 0;
        for (int x = 92; x < 170; ++x) {
            int c[3];
            s.colour(panelX(main, x), panelY(main, 70 + 21), c);
            white += c[0] > 245 && c[1] > 245 && c[2] > 245;
        }
        return white > 30;
    })) << "the triggers' rows are not drawn";
}

}  // namespace
