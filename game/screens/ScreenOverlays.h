#pragma once

#include <OgreColourValue.h>

#include <string>
#include <vector>

namespace Ogre {
class Overlay;
class OverlayContainer;
class OverlayElement;
class OverlayManager;
class TextAreaOverlayElement;
}  // namespace Ogre
struct LayoutRect;

// Building blocks of the menu, options, pause and score screens, which lay their pictures and texts
// out as Ogre overlays in a frame centred in the viewport.
namespace ScreenOverlays {

// Top-left corner of a frame of the given size centred in the viewport (halves truncated).
struct FrameOrigin {
    int left;
    int top;
    int width = 0;
    int height = 0;
};
FrameOrigin centredFrame(int width, int height);

// A panel in pixels at (x, y); an empty material leaves the panel without one.
Ogre::OverlayContainer* panel(const std::string& name, const std::string& material, int x, int y, int width,
                              int height);
// A panel or text area at (x, y) of a centred frame. It is kept centred with the frame: when the
// window changes size, placeFramesAgain moves it with its frame.
Ogre::OverlayContainer* panel(const std::string& name, const std::string& material, const FrameOrigin& frame,
                              int x, int y, int width, int height);
Ogre::TextAreaOverlayElement* text(const std::string& name, const FrameOrigin& frame, int x, int y, int width,
                                   int height, float charHeight, const std::string& caption,
                                   const Ogre::ColourValue& colour = Ogre::ColourValue::Black);
// Keeps an element placed in pixels in a centred frame of the given size centred with it.
void keepCentred(Ogre::OverlayElement* element, const FrameOrigin& frame);
// After the viewport changed from the given size to its present one: moves every element kept
// centred that still exists by as much as its frame moved.
void placeFramesAgain(int oldViewportWidth, int oldViewportHeight);

// A panel covering the whole screen.
Ogre::OverlayContainer* screenPanel(const std::string& name, const std::string& material);
// A text area in pixels at (x, y), font "KorvanthFont".
Ogre::TextAreaOverlayElement* text(const std::string& name, int x, int y, int width, int height,
                                   float charHeight, const std::string& caption,
                                   const Ogre::ColourValue& colour = Ogre::ColourValue::Black);

// Gives the area the caption fitted into a box of the given size (wrapped between words and,
// when still too big, shrunk from the character height down to MinCharHeight); a single line may
// stand as high as the character height even in a lower box. The area's space width is set so
// that it draws exactly as measured.
void fitCaption(Ogre::TextAreaOverlayElement* area, const std::string& caption, float width, float height,
                float charHeight);
constexpr float MinCharHeight = 12;

// The box, in pixels relative to the area's own position, that the area's caption covers: left
// aligned text grows right of it, centred text both ways.
struct TextBox {
    float left, top, right, bottom;
};
TextBox captionBox(const Ogre::TextAreaOverlayElement* area);

// A new overlay; a z-order of -1 leaves Ogre's default.
Ogre::Overlay* overlay(const std::string& name, int zOrder = -1);

// Destroy by name what still exists: the player's energy display may have torn every overlay down.
void destroyElement(const std::string& name);
void destroyOverlay(const std::string& name);

// Plays one of the menu sounds at the origin with gain 1.
void playSound(const std::string& name);
// Puts the listener at the origin and loads the ten menu sounds.
void prepareMenuSounds();

// Faces and captions that our own pictures do not carry (button faces with their lettering, titles,
// credits), added as children of a screen's frame panel and destroyed with the screen.
class Lettering {
public:
    explicit Lettering(std::string prefix) : prefix(std::move(prefix)) {}
    ~Lettering() { destroy(); }
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    // A wooden face of the given size at the rectangle's top-left, its caption centred on it.
    void button(Ogre::OverlayContainer* parent, const LayoutRect& rect, int width, int height,
                const std::string& caption, float charHeight = 26);
    // A caption; centred on x when asked.
    void caption(Ogre::OverlayContainer* parent, int x, int y, const std::string& caption, float charHeight,
                 const Ogre::ColourValue& colour, bool centred = false);
    // A part of a material's picture, from (u1, v1) to (u2, v2) of it, shown at (x, y).
    void picture(Ogre::OverlayContainer* parent, int x, int y, int width, int height,
                 const std::string& material, float u1, float v1, float u2, float v2);
    void destroy();

private:
    std::string nextName();

    std::string prefix;
    std::vector<std::string> names;
    int counter = 0;
};

// Colours of the lettering.
extern const Ogre::ColourValue ButtonText;
extern const Ogre::ColourValue TitleText;

}  // namespace ScreenOverlays
