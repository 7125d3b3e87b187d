// The tween kinds of the interface graphics (a fade of the alpha, a change of the whole colour) and the Tween
// entry points that make them. They live here, beside Graphic, so the tweening facility needs nothing of ui.
#include "engine/tween/Tween.h"
#include "engine/tween/TweenKind.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

Graphic& G(const TweenRecord& r) {
    return r.Target<Graphic>();
}

bool ReadAlpha(const TweenRecord& r, TweenExtras&, Vector4& v) {
    v = {G(r).color.a, 0.0f, 0.0f, 0.0f};
    return true;
}
// The alpha alone: the colour may change meanwhile.
bool WriteAlpha(const TweenRecord& r, TweenExtras&, float e) {
    G(r).color.a = TweenMix(r.start, r.end, e).x;
    return true;
}

bool ReadColor(const TweenRecord& r, TweenExtras&, Vector4& v) {
    const Color& c = G(r).color;
    v = {c.r, c.g, c.b, c.a};
    return true;
}
bool WriteColor(const TweenRecord& r, TweenExtras&, float e) {
    const Vector4 v = TweenMix(r.start, r.end, e);
    G(r).color = Color(v.x, v.y, v.z, v.w);
    return true;
}

// Writing a graphic runs no game code, so these are written in batches.
const TweenKind GraphicAlpha{.read = ReadAlpha, .write = WriteAlpha, .writeMany = WriteEach<WriteAlpha>};
const TweenKind GraphicColor{.read = ReadColor, .write = WriteColor, .writeMany = WriteEach<WriteColor>};

}  // namespace

Tween Tween::Fade(Graphic& target, float alpha, float duration) {
    return TweenRunner::Get().Make(GraphicAlpha, &target, {alpha, 0.0f, 0.0f, 0.0f}, duration);
}

Tween Tween::ColorTo(Graphic& target, const Color& end, float duration) {
    return TweenRunner::Get().Make(GraphicColor, &target, {end.r, end.g, end.b, end.a}, duration);
}

}  // namespace engine
