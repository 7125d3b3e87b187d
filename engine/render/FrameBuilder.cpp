/*
 * Gathers the visible parts of the World into one RenderFrame. Build empties the frame and runs
 * the Add steps in turn, each appending to its own part of it. Text and flat graphics become
 * quads: Append records which vertices belong to which batch, then PushQuad writes them, so the
 * two are called in that order for each quad. The interface and the overlay write to the same UI
 * arrays, and the overlay goes last so that it covers the rest. The layout result is one scratch
 * buffer, used up before the next text is laid out.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/TextLayout.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Maps 0..1 to 0..255 with rounding, so 0.5 gives 127.5 and then 128. NaN and both infinities
// become 0 first, because a clamp lets NaN through and rounding that to an integer has no defined
// result.
std::uint8_t Channel(float v) {
    const float c = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

void Pack(const Color& c, std::uint8_t (&out)[4]) {
    out[0] = Channel(c.r);
    out[1] = Channel(c.g);
    out[2] = Channel(c.b);
    out[3] = Channel(c.a);
}

// Adds a quad to the last batch when they can share a texture, else starts a batch. Atlas -1 is a plain fill,
// which every atlas can draw (they all have a white block at the same place); a sprite shares only with
// quads of the same sprite, since it is sampled as colour rather than as a distance field.
void Append(std::vector<GlyphBatch>& batches, std::size_t vertexCount, int atlas, int layer,
            int sprite = -1) {
    if (!batches.empty()) {
        GlyphBatch& last = batches.back();
        // Once either side has a sprite, the sprites must be equal, so a sprite never joins a fill
        // or a glyph. Otherwise the atlases must match or one of them be -1.
        const bool shareTexture = sprite >= 0 || last.sprite >= 0
                                      ? sprite == last.sprite
                                      : last.atlas == atlas || last.atlas < 0 || atlas < 0;
        // Only the last batch is tried, and only if it ends where the new quad begins, which keeps
        // the drawing order and makes a batch one unbroken range.
        if (last.first + last.count == vertexCount && last.layer == layer && shareTexture) {
            // A batch begun by fills takes the atlas of the first glyph to join it. Fill, glyph of
            // atlas 0, fill gives one batch of 18 vertices on atlas 0; a glyph of atlas 1 then
            // starts another.
            if (last.atlas < 0) last.atlas = atlas;
            last.count += 6;
            return;
        }
    }
    // The vertex count is taken before the quad is pushed, so it is the index of the quad's first
    // vertex.
    batches.push_back({atlas, sprite, static_cast<std::uint32_t>(vertexCount), 6, layer});
}

// Two triangles from corners bottom-left, top-left, top-right, bottom-right.
void PushQuad(std::vector<GlyphVertex>& out, const std::array<GlyphVertex, 4>& q) {
    for (int i : {0, 1, 2, 0, 2, 3})
        out.push_back(q[static_cast<std::size_t>(i)]);
}

// A glyph's atlas corners, in PushQuad's corner order.
void SetGlyphUvs(std::array<GlyphVertex, 4>& c, const GlyphQuad& q) {
    c[0].uv = q.uvMin;
    c[1].uv = {q.uvMin.x, q.uvMax.y};
    c[2].uv = q.uvMax;
    c[3].uv = {q.uvMax.x, q.uvMin.y};
}

}  // namespace

void FrameBuilder::Build(RenderFrame& frame) {
    frame.Clear();
    // The size must be set before the cameras, which take their aspect from it, and the overlay,
    // which is placed from the height.
    frame.width = Screen::Width();
    frame.height = Screen::Height();
    AddCameras(frame);
    AddLight(frame);
    AddMeshes(frame);
    AddWorldTexts(frame);
    AddInterface(frame);
    AddOverlay(frame);
}

void FrameBuilder::AddCameras(RenderFrame& frame) {
    // Converted before dividing: 1920 by 1080 gives 1.78, where whole numbers would give 1.
    const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    Camera::AllCameras(_cameras);
    for (Camera* cam : _cameras) {
        const Transform& t = cam->transform();
        CameraView v;
        v.view = cam->WorldToCameraMatrix();
        v.projection = cam->ProjectionMatrix(aspect);
        v.position = t.Position();
        v.forward = Normalize(t.Forward());
        v.right = Normalize(t.Right());
        v.up = Normalize(t.Up());
        v.background = cam->backgroundColor;
        v.clearFlags = cam->clearFlags;
        v.cullingMask = cam->cullingMask;
        v.nearClip = cam->nearClipPlane;
        v.farClip = cam->farClipPlane;
        frame.cameras.push_back(v);
    }
}

// Without a main light the frame keeps the light setup that Clear left.
void FrameBuilder::AddLight(RenderFrame& frame) {
    Light* light = Light::Main();
    if (!light) return;
    LightSetup& l = frame.light;
    l.present = true;
    l.direction = light->Direction();
    // A usable direction has a length near 1; anything under one half counts as no direction, and
    // the light shines straight down.
    if (glm::length(l.direction) < 0.5f) l.direction = Vec3::Down;
    l.color = light->color;
    l.intensity = std::max(0.0f, light->intensity);
    l.ambient = light->ambientColor;
    l.shadows = light->shadows && light->shadowDistance > 0.0f;
    l.shadowStrength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    l.shadowDistance = light->shadowDistance;
}

void FrameBuilder::AddMeshes(RenderFrame& frame) {
    RenderRegistry* r = RenderRegistry::Find();
    if (!r) return;
    _unsorted.clear();
    for (MeshRenderer* m : r->meshes) {
        if (m->color.a <= 0.0f) continue;
        MeshDraw d;
        d.mesh = m->mesh;
        d.model = m->transform().LocalToWorldMatrix();
        d.color = m->color;
        d.layer = m->gameObject().Layer();
        d.castShadows = m->castShadows;
        d.receiveShadows = m->receiveShadows;
        _unsorted.push_back(d);
    }
    // By mesh, for fewer mesh switches in the renderer, with the order among equal meshes as it was: a
    // counting sort, which needs no buffer beyond the two kept here.
    std::array<std::size_t, PrimitiveMeshCount> start{};
    for (const MeshDraw& d : _unsorted)
        ++start[static_cast<std::size_t>(d.mesh)];
    std::size_t total = 0;
    // Turns the counts into each mesh's first index: counts 2, 0, 3 become starts 0, 2, 2 and the
    // total ends at 5.
    for (std::size_t& s : start)
        total += std::exchange(s, total);
    frame.meshes.resize(_unsorted.size());
    // Each start moves on as its slot is filled, and going through the draws in their collected
    // order keeps equal meshes in that order.
    for (const MeshDraw& d : _unsorted)
        frame.meshes[start[static_cast<std::size_t>(d.mesh)]++] = d;
}

void FrameBuilder::AddWorldTexts(RenderFrame& frame) {
    RenderRegistry* r = RenderRegistry::Find();
    if (!r) return;
    for (WorldText* wt : r->texts) {
        if (wt->text.empty() || wt->color.a <= 0.0f) continue;
        const int atlasIndex = _fonts.Find(wt->font);
        FontAtlas* atlas = _fonts.Atlas(atlasIndex);
        if (!atlas) continue;
        const Transform& t = wt->transform();
        // The absolute value keeps text on an object mirrored in y from getting a negative size.
        const float scale = std::fabs(t.LossyScale().y);
        const float lineHeight = wt->size * scale;
        // Written as a negation so that a NaN size is skipped along with zero.
        if (!(lineHeight > 0.0f)) continue;
        TextLayoutSettings st;
        // The size here is a line's height in world units, while the layout wants a font size.
        // With a font line height of 1.2, a wanted height of 0.6 gives 0.5.
        st.fontSize = lineHeight / atlas->GetFont().LineHeight();
        st.alignment = wt->alignment;
        st.wrap = false;
        LayoutText(*atlas, wt->text, st, _layout);
        const TextLayoutResult& layout = _layout;
        GlyphVertex v;
        // All corners of all glyphs share the object's position as anchor; the place within the
        // text goes into the offsets.
        v.anchor = t.Position();
        Pack(wt->color, v.color);
        if (wt->outlineColor.a > 0.0f && wt->outlineWidth > 0.0f) {
            Pack(wt->outlineColor, v.outlineColor);
            // The distance field reaches Padding pixels beyond the glyph; an outline cannot go further.
            const float maxOutline = 0.45f;
            // The width is a share of the line height, turned into em and then into distance field
            // units.
            v.outline = std::min(maxOutline,
                                 wt->outlineWidth * atlas->GetFont().LineHeight() * FontAtlas::FieldPerEm());
        }
        const int layer = wt->gameObject().Layer();
        for (const GlyphQuad& q : layout.quads) {
            std::array<GlyphVertex, 4> c{v, v, v, v};
            const Vector2 lo = q.box.Min(), hi = q.box.Max();
            c[0].offset = lo;
            c[1].offset = {lo.x, hi.y};
            c[2].offset = hi;
            c[3].offset = {hi.x, lo.y};
            SetGlyphUvs(c, q);
            Append(frame.worldTextBatches, frame.worldTextVertices.size(), atlasIndex, layer);
            PushQuad(frame.worldTextVertices, c);
        }
    }
}

void FrameBuilder::AddInterface(RenderFrame& frame) {
    _items.clear();
    Canvas::CollectDrawItems(_items);
    for (const UIDrawItem& item : _items) {
        const Graphic& g = *item.graphic;
        if (g.color.a <= 0.0f) continue;
        GlyphVertex v;
        Pack(g.color, v.color);
        if (const auto* text = dynamic_cast<const Text*>(&g)) {
            if (text->text.empty()) continue;
            const int atlasIndex = _fonts.Find(text->font);
            FontAtlas* atlas = _fonts.Atlas(atlasIndex);
            if (!atlas) continue;
            TextLayoutSettings st;
            st.rect = item.placement.rect;
            st.fontSize = static_cast<float>(text->fontSize);
            st.alignment = text->alignment;
            st.wrap = text->wrap;
            LayoutText(*atlas, text->text, st, _layout);
            for (const GlyphQuad& q : _layout.quads) {
                // Each glyph box goes through the text's own local-to-screen transform, so the
                // glyphs move, turn and scale with their element.
                const UIPlacement p{q.box, item.placement.localToScreen};
                const auto corners = p.ScreenCorners();
                std::array<GlyphVertex, 4> c{v, v, v, v};
                for (std::size_t i = 0; i < 4; ++i)
                    c[i].anchor = {corners[i].x, corners[i].y, 0.0f};
                SetGlyphUvs(c, q);
                Append(frame.uiBatches, frame.uiVertices.size(), atlasIndex, 0);
                PushQuad(frame.uiVertices, c);
            }
            continue;
        }
        // Images (and any other graphic) fill their rectangle with their sprite tinted by their colour, or
        // with the colour alone when there is no sprite or it cannot be loaded.
        const auto* image = dynamic_cast<const Image*>(&g);
        // A graphic that is not an Image gets -1, the same as one without a usable sprite, and is
        // drawn as a plain fill.
        const int sprite = image ? _sprites.Find(image->sprite) : -1;
        const auto corners = item.placement.ScreenCorners();
        std::array<GlyphVertex, 4> c{v, v, v, v};
        for (std::size_t i = 0; i < 4; ++i) {
            c[i].anchor = {corners[i].x, corners[i].y, 0.0f};
            // The white spot lets a fill be drawn with whichever atlas its batch ends up using.
            c[i].uv = FontAtlas::WhiteUv();
        }
        // The bottom corners therefore take v = 1 and the top ones v = 0, the reverse of the
        // glyphs, whose smallest v belongs to the bottom.
        if (sprite >= 0) {
            // The sprite's rows are stored top first.
            c[0].uv = {0.0f, 1.0f};
            c[1].uv = {0.0f, 0.0f};
            c[2].uv = {1.0f, 0.0f};
            c[3].uv = {1.0f, 1.0f};
        }
        Append(frame.uiBatches, frame.uiVertices.size(), -1, 0, sprite);
        PushQuad(frame.uiVertices, c);
    }
}

void FrameBuilder::AddOverlay(RenderFrame& frame) {
    if (_overlay.empty()) return;
    const int atlasIndex = _fonts.Find({});
    FontAtlas* atlas = _fonts.Atlas(atlasIndex);
    if (!atlas) return;
    TextLayoutSettings st;
    const float h = static_cast<float>(frame.height);
    // An empty rectangle 8 units in from the left and top edges serves as a point: y grows
    // upwards, and upper-left alignment lets the text run right and down from it. Wrapping is off
    // because the rectangle has no width to wrap to.
    st.rect = Rect(8.0f, h - 8.0f, 0.0f, 0.0f);
    // Follows the screen height but stays readable: 1080 gives 22.5, while 480 would give 10 and
    // is raised to 12.
    st.fontSize = std::max(12.0f, h / 48.0f);
    st.alignment = TextAnchor::UpperLeft;
    st.wrap = false;
    GlyphVertex v;
    Pack(Color(1.0f, 1.0f, 0.3f, 1.0f), v.color);
    Pack(Color::Black(), v.outlineColor);
    v.outline = 0.2f;
    LayoutText(*atlas, _overlay, st, _layout);
    for (const GlyphQuad& q : _layout.quads) {
        std::array<GlyphVertex, 4> c{v, v, v, v};
        const Vector2 lo = q.box.Min(), hi = q.box.Max();
        // The layout is already in screen coordinates, so the box corners are used without a
        // transform.
        c[0].anchor = {lo.x, lo.y, 0.0f};
        c[1].anchor = {lo.x, hi.y, 0.0f};
        c[2].anchor = {hi.x, hi.y, 0.0f};
        c[3].anchor = {hi.x, lo.y, 0.0f};
        SetGlyphUvs(c, q);
        Append(frame.uiBatches, frame.uiVertices.size(), atlasIndex, 0);
        PushQuad(frame.uiVertices, c);
    }
}

}  // namespace engine
