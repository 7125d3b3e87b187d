// Colours with float channels in [0, 1], alpha last.
#pragma once

#include <cstdint>

namespace engine {

// Holds a colour as four independent floats, opaque black by default, with named constants,
// unpacking from a packed integer, and a blend defined in Math.cpp. The constructors store
// channels as given without clamping, and equality compares them exactly.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    // From 0xRRGGBBAA.
    static constexpr Color FromRGBA32(std::uint32_t rgba) {
        // Dividing by 255 makes a full byte exactly 1: 0xFF8000FF gives r 1, g 128/255 (about
        // 0.502), b 0, a 1.
        return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f,
                static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

Color Lerp(const Color& a, const Color& b, float t);  // t clamped to [0, 1]

}  // namespace engine
