// The part of the level that the level view shows, in level units: what the renderer hands to
// entities and texts so that it draws only those that can reach the screen.
#pragma once

struct ViewArea {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool everything = true;  // the view's size is not known yet: nothing may be left out

    // The view at the camera's origin, of the view's size in pixels, at the overview's scale.
    static ViewArea of(float cameraX, float cameraY, int width, int height, float scale) {
        ViewArea area;
        if (width <= 0 || height <= 0 || scale <= 0.0f)
            return area;
        area.everything = false;
        area.left = cameraX;
        area.top = cameraY;
        area.right = cameraX + static_cast<float>(width) / scale;
        area.bottom = cameraY + static_cast<float>(height) / scale;
        return area;
    }

    bool meets(float l, float t, float r, float b) const {
        return everything || (l <= right && r >= left && t <= bottom && b >= top);
    }
};
