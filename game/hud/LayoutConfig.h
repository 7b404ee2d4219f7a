#pragma once

#include "common/GamePaths.h"

#include <string>

// A screen rectangle of the menu's 800 x 600 layout, in pixels.
struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Strictly inside: a point on an edge is outside.
    bool contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
};

struct LayoutPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

// The main menu's rectangles ("config/menuconfig.txt" of the data folder) and the follow camera's
// path ("config/cameraconfig.txt"). Both files are streams of words: a word "#Key" naming one of
// the file's keys is followed by its values; every other word is skipped. Nothing here reports an
// error: a missing file or key leaves the field as it was (all fields start at 0).
// Created and filled on first use, never deleted.
class LayoutConfig {
public:
    static LayoutConfig* instance();

    // The main menu reads its file again each time it is built. A missing file changes nothing; one
    // too large to be read throws RegularFile's FileError.
    void readMenuConfig(const std::string& path = GamePaths::data("config/menuconfig.txt"));
    void readCameraConfig(const std::string& path = GamePaths::data("config/cameraconfig.txt"));

    LayoutRect CampaignButton;
    LayoutRect CustomMapButton;
    LayoutRect OptionsButton;
    LayoutRect CreditsButton;
    LayoutRect ExitButton;
    LayoutRect PrevButton;
    LayoutRect NextButton;
    LayoutRect PlayButton;
    LayoutRect MainMenuButton;
    LayoutRect EasyButton;
    LayoutRect MediumButton;
    LayoutRect HardButton;
    LayoutRect LargePreviewImage;
    LayoutRect StoryTextImage;
    LayoutRect ThumbnailImage1;
    LayoutRect ThumbnailImage2;
    LayoutRect ThumbnailImage3;
    LayoutRect Medal1;
    LayoutRect Medal2;
    LayoutRect Medal3;
    LayoutRect TitleText;
    LayoutRect DescriptionText;
    LayoutRect BestTimeText;
    LayoutRect MedalDescriptionText;
    LayoutRect LegendBox;

    LayoutPoint EndPointNear;
    LayoutPoint EndPointFar;
    LayoutPoint ControlPoint;
    LayoutPoint LookAtPointNear;
    LayoutPoint LookAtPointFar;
    float StartZoom = 0;
    float ZoomSensitivity = 0;
    // How the camera keeps the player in view (see cameraconfig.txt).
    float FadeHold = 0;
    float LiftHeight = 0;

    LayoutConfig() = default;  // public so tests can read files into a fresh configuration
};
