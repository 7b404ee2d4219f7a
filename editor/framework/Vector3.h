// Small plain value types of the framework: a point or scale in three floats, and a colour.
#pragma once

struct CVector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct CColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};
