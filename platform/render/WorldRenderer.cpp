/*
 * Draws the world's shapes with instancing, one call for each run of neighbours that share mesh
 * and state. Draw sets the view-projection, collect turns the visible shapes into items_ and the
 * effects into particle quads, and takeBackdrop may trade the lowest floor for a clear colour.
 * Only then are pointers into items_ sorted into solids, flats and translucent solids, given
 * layers and handed to drawItems; adding or erasing items after that point would leave those
 * pointers dangling. Particles are drawn last.
 */
#include "platform/render/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/anim/Animator.h"
#include "platform/graphics/Shape.h"
#include "platform/render/Backdrop.h"
#include "platform/render/GlShader.h"
#include "platform/render/ShapeMeshes.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace engine::render {
namespace {
// An animated character bobs while any of its animator's moving parameters is on: enough to see it walk.
float bobOffset(const Animator* a, float time) {
    if (!a || !a->isActiveAndEnabled()) return 0;
    for (const auto& p : a->parameters()) {
        bool on = (p.type == AnimatorControllerParameterType::Float && p.floatValue > 0.1f) ||
                  (p.type == AnimatorControllerParameterType::Bool && p.boolValue);
        // The sine's absolute value gives hops between 0 and 0.08, one every pi / 12, or about
        // 0.26, seconds.
        if (on) return std::fabs(std::sin(time * 12.f)) * 0.08f;
    }
    return 0;
}

// Lit per vertex (LightFacing in Backdrop.cpp gives the same light): the normal goes through the inverse
// of the instance's scale (its columns' squared lengths), which keeps it right under the non-uniform
// scales shapes are sized with.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 scale2 = max(vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz), dot(iModel2.xyz, iModel2.xyz)), vec3(1e-12));
    vec3 n = normalize(mat3(model) * (aNormal / scale2));
    float light = 0.45 + 0.55 * max(dot(n, vec3(0.2822, 0.8064, -0.3629)), 0.0);
    vColor = vec4(iColor.rgb * light, iColor.a);
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
})";
const char* kFs = R"(#version 330 core
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; })";

// A bounding sphere against the view's frustum (planes taken from the view-projection's rows).
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 3; ++i)
            for (int sign = 0; sign < 2; ++sign) {
                float* p = planes[i * 2 + sign];
                // A point is inside when -w <= x <= w, and likewise for y and z, so each plane is
                // the w row plus or minus one other row, positive on the inside.
                for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + (sign ? -m.at(i, c) : m.at(i, c));
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                // Unit normals make the plane equation a distance in world units, which visible()
                // can compare with a radius.
                for (int c = 0; c < 4 && len > 0; ++c) p[c] /= len;
            }
    }
    // A sphere is dropped only when it lies wholly outside a single plane. One that is outside
    // near a corner may pass, which costs a draw but loses nothing on screen.
    bool visible(Vec3 c, float radius) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
        return true;
    }
};

Vec3 column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }
}  // namespace

WorldRenderer::WorldRenderer() {
    program_ = BuildProgram(kVs, kFs);
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    glGenBuffers(1, &instanceVbo_);
    // Filled in enum order, so a kind's value is its index in meshes_; meshFor and takeBackdrop
    // rely on that, and the capsule meshes made later are added after these.
    for (int k = 0; k < kShapeKindCount; ++k) meshes_.push_back(upload(static_cast<ShapeKind>(k), 2.f));
}

WorldRenderer::~WorldRenderer() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &instanceVbo_);
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
}

WorldRenderer::GpuMesh WorldRenderer::upload(ShapeKind kind, float capsuleAspect) {
    MeshData data = BuildMesh(kind, capsuleAspect);
    GpuMesh m;
    m.indexCount = static_cast<int>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // The element buffer binding is stored in the vertex array, so it has to be made while m.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
    // These attributes advance once per instance. Their pointers are left to drawItems, since the
    // place in the instance buffer changes with each run.
    for (GLuint loc = 2; loc <= 6; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return m;
}

// Capsules get one mesh per aspect, made on first use and kept: aspect 2.3 is stored under key 23,
// an integer so that float noise cannot miss it. Callers get an index rather than a pointer
// because push_back may move the meshes.
int WorldRenderer::meshFor(ShapeKind kind, const Mat4& model) {
    if (kind != ShapeKind::Capsule) return static_cast<int>(kind);
    const float aspect = CapsuleAspect(model);
    const int key = static_cast<int>(std::lround(aspect * 10));
    auto it = capsuleMeshes_.find(key);
    if (it != capsuleMeshes_.end()) return it->second;
    meshes_.push_back(upload(kind, aspect));
    const int index = static_cast<int>(meshes_.size()) - 1;
    capsuleMeshes_[key] = index;
    return index;
}

void WorldRenderer::collect(World& world, const Vec3& eye, const Vec3& forward) {
    items_.clear();
    const Frustum frustum(viewProj_);
    const float now = static_cast<float>(world.time().realtimeSinceStartup);
    auto add = [&](ShapeKind kind, const Mat4& model, Color color) {
        const Vec3 pos{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
        // The columns are the shape's world axes with its size as their length, so half the
        // diagonal bounds it: a 2 by 1 by 2 box gives 0.5 * sqrt(4 + 1 + 4) = 1.5.
        const Vec3 x = column(model, 0), y = column(model, 1), z = column(model, 2);
        const bool closed = IsClosed(kind);
        // Flat sheets have no depth along their normal: leave it out of their bounds.
        const float radius = 0.5f * std::sqrt(x.sqrMagnitude() + (kind == ShapeKind::Plane ? 0 : y.sqrMagnitude()) +
                                              (kind == ShapeKind::Quad ? 0 : z.sqrMagnitude()));
        if (!frustum.visible(pos, radius)) return;
        Item it;
        it.mesh = meshFor(kind, model);
        // Distance along the view direction, not from the eye, to match what the depth buffer
        // orders by.
        it.depth = Vec3::Dot(pos - eye, forward);
        it.translucent = color.a < 0.999f;
        it.closed = closed;
        // The lowest world y of the turned unit cube: each axis takes half of its vertical part
        // off the centre.
        it.bottom = pos.y - 0.5f * (std::fabs(x.y) + (kind == ShapeKind::Plane ? 0 : std::fabs(y.y)) + (kind == ShapeKind::Quad ? 0 : std::fabs(z.y)));
        std::memcpy(it.instance.model, model.m, sizeof it.instance.model);
        it.instance.color[0] = color.r, it.instance.color[1] = color.g, it.instance.color[2] = color.b, it.instance.color[3] = color.a;
        if (!closed) {
            const Vec3 a = x, b = kind == ShapeKind::Plane ? z : y;  // the sheet's two spanning axes
            const float hx = 0.5f * (std::fabs(a.x) + std::fabs(b.x)), hz = 0.5f * (std::fabs(a.z) + std::fabs(b.z));
            it.minX = pos.x - hx, it.maxX = pos.x + hx, it.minZ = pos.z - hz, it.maxZ = pos.z + hz;
            // Rounded to a thousandth, so that sheets laid level but differing by float noise
            // compare equal and assignLayers goes on to their area.
            it.height = std::round(pos.y * 1000.f) / 1000.f;
            it.area = Vec3::Cross(a, b).magnitude();
        }
        items_.push_back(it);
    };
    scene_.Collect(world, !lowQuality_);
    for (Shape* s : scene_.shapes()) add(s->kind, ShapeModel(*s, bobOffset(scene_.AnimatorAbove(s->gameObject()), now)), s->shownColor());
    CollectParticleQuads(scene_.effects(), eye, forward, particleQuads_);
}

// Looks for the lowest opaque plane and, if nothing reaches under it and it fills the view, drops
// it and gives its lit colour as the clear colour, which saves shading it pixel by pixel. When it
// returns false, `clear` is untouched, so the caller keeps its sky colour.
bool WorldRenderer::takeBackdrop(const ViewPose& view, float aspect, Color& clear) {
    const int plane = static_cast<int>(ShapeKind::Plane);
    auto lowest = items_.end();
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->mesh == plane && !it->translucent && (lowest == items_.end() || it->bottom < lowest->bottom)) lowest = it;
    if (lowest == items_.end()) return false;
    // Anything reaching below it would be hidden by it, and would show through a clear.
    constexpr float kStandingOn = 1e-3f;
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it != lowest && it->bottom < lowest->bottom - kStandingOn) return false;
    for (const ParticleQuad& q : particleQuads_)
        if (q.center.y - q.size < lowest->bottom) return false;
    Mat4 model;
    std::memcpy(model.m, lowest->instance.model, sizeof model.m);
    if (!SheetFillsView(model, view, aspect)) return false;
    // An upward face gets 0.45 + 0.55 * 0.8064, about 0.894 of its colour, as in the vertex
    // shader.
    const float light = LightFacing(Vec3::up());
    clear = Color{lowest->instance.color[0] * light, lowest->instance.color[1] * light, lowest->instance.color[2] * light, 1};
    items_.erase(lowest);
    return true;
}

// Overlapping sheets at nearly the same height would flicker against each other in the depth
// buffer, so each gets a layer that drawItems turns into a depth offset.
void WorldRenderer::assignLayers() {
    // Lower sheets first, larger first where they lie level: what is drawn later sits on top.
    std::stable_sort(flats_.begin(), flats_.end(), [](const Item* a, const Item* b) {
        return a->height != b->height ? a->height < b->height : a->area > b->area;
    });
    for (size_t i = 0; i < flats_.size(); ++i) {
        Item& it = *flats_[i];
        it.layer = 0;
        // Sheets before this one in the order already have their final layer. A floor at 0, a rug
        // at 0.01 and a mat at 0.02, all overlapping, get 0, 1 and 2, as far as the cap allows; a
        // sheet 0.05 or more above another relies on its real depth against that one.
        for (size_t j = 0; j < i; ++j) {
            const Item& under = *flats_[j];
            const bool overlaps = it.minX < under.maxX && under.minX < it.maxX && it.minZ < under.maxZ && under.minZ < it.maxZ;
            if (overlaps && it.height - under.height < 0.05f) it.layer = std::max(it.layer, std::min(under.layer + 1, kMaxSheetLayer));
        }
    }
    // Each layer in one go, by mesh. Opaque sheets go top layer first: their offset already puts them in
    // front, so the depth test drops the covered pixels of the sheets under them instead of shading
    // them twice. Translucent sheets follow, bottom layer first, to blend over what lies under them.
    std::stable_sort(flats_.begin(), flats_.end(), [](const Item* a, const Item* b) {
        // Opaque layers 0 to 2 and translucent layers 0 and 1 come out as 2, 1, 0, then 0, 1.
        if (a->translucent != b->translucent) return !a->translucent;
        if (a->layer != b->layer) return a->translucent ? a->layer < b->layer : a->layer > b->layer;
        if (a->mesh != b->mesh) return a->mesh < b->mesh;
        // Sheets of one layer that overlap lie apart in height, so the depth test settles them in any
        // order: opaque ones go front to back, and the floor hides the storey below it from the depth
        // test instead of the storey being shaded first and covered after.
        return !a->translucent && a->depth < b->depth;
    });
}

void WorldRenderer::Draw(World& world, const ViewPose& view, const PixelRect& viewport, bool rowsTopFirst) {
    lowQuality_ = QualitySettings::GetQualityLevel() == 0;
    float aspect = viewport.h > 0 ? static_cast<float>(viewport.w) / static_cast<float>(viewport.h) : 1.f;
    const Mat4 projection = view.orthographic ? Mat4::Orthographic(view.orthographicSize, aspect, view.nearClip, view.farClip)
                                              : Mat4::Perspective(view.fieldOfView, aspect, view.nearClip, view.farClip);
    // Must be set before collect, which builds its frustum from it.
    viewProj_ = projection * Mat4::View(view.position, view.rotation);
    collect(world, view.position, view.rotation * Vec3::forward());
    Color clear = kSkyColor;
    takeBackdrop(view, aspect, clear);

    glViewport(viewport.x, viewport.y, viewport.w, viewport.h);
    // glClear ignores the viewport but obeys the scissor and the depth mask, so both are set to
    // clear just this rectangle, depth included.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.w, viewport.h);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    solids_.clear();
    flats_.clear();
    translucent_.clear();
    for (Item& it : items_) {
        if (!it.closed) flats_.push_back(&it);
        else if (it.translucent) translucent_.push_back(&it);
        else solids_.push_back(&it);
    }
    // Solids by mesh, each mesh's front to back; translucent ones back to front.
    std::sort(solids_.begin(), solids_.end(), [](const Item* a, const Item* b) { return a->mesh != b->mesh ? a->mesh < b->mesh : a->depth < b->depth; });
    assignLayers();
    std::sort(translucent_.begin(), translucent_.end(), [](const Item* a, const Item* b) { return a->depth > b->depth; });

    glUseProgram(program_);
    // Upside down: clip-space y turned over, which also turns the winding the camera sees.
    Mat4 drawn = viewProj_;
    if (rowsTopFirst)
        for (int c = 0; c < 4; ++c) drawn.at(1, c) = -drawn.at(1, c);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, drawn.m);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glFrontFace(rowsTopFirst ? GL_CW : GL_CCW);
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<Item*> order;
    order.reserve(items_.size());
    order.insert(order.end(), solids_.begin(), solids_.end());
    order.insert(order.end(), flats_.begin(), flats_.end());
    order.insert(order.end(), translucent_.begin(), translucent_.end());
    drawItems(order);
    particles_.Draw(particleQuads_, drawn, view.rotation * Vec3::right(), view.rotation * Vec3::up());

    // drawItems leaves the state of its last run behind, so these are put back for whatever draws
    // next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

void WorldRenderer::drawItems(const std::vector<Item*>& order) {
    batch_.clear();
    for (const Item* it : order) batch_.push_back(it->instance);
    // All instances go up in one upload, in drawing order, so each run is a contiguous stretch of
    // the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Instance)), batch_.data(), GL_STREAM_DRAW);
    drawn_ = static_cast<int>(order.size());
    drawCalls_ = 0;
    // State is set only where a run differs from the one before.
    int cull = -1, blend = -1, layer = -1;
    for (size_t first = 0; first < order.size();) {
        const Item& head = *order[first];
        size_t end = first + 1;
        // Neighbours with the same mesh and state form one call: meshes 0, 0, 0, 4 with like state
        // take two calls, of three instances and one.
        while (end < order.size() && order[end]->mesh == head.mesh && order[end]->layer == head.layer &&
               order[end]->translucent == head.translucent && order[end]->closed == head.closed)
            ++end;
        if (cull != head.closed) {
            cull = head.closed;
            if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
        }
        if (blend != head.translucent) {
            blend = head.translucent;
            if (blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
            // Translucent items are tested against depth but do not write it, so they cannot hide
            // one another or the particles drawn afterwards.
            glDepthMask(blend ? GL_FALSE : GL_TRUE);
        }
        if (layer != head.layer) {
            layer = head.layer;
            if (layer > 0) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Negative offsets pull a sheet towards the viewer: layer 2 gets -2 and -8.
                glPolygonOffset(-1.f * layer, -4.f * layer);
            } else {
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
        }
        const GpuMesh& mesh = meshes_[static_cast<size_t>(head.mesh)];
        glBindVertexArray(mesh.vao);
        // GL 3.3 draws have no first-instance argument, so the attribute pointers are moved to the
        // run's first instance instead. They take the buffer bound to GL_ARRAY_BUFFER, so
        // instanceVbo_ has to stay bound through the loop.
        const size_t offset = first * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset + c * 4 * sizeof(float)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset + offsetof(Instance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
        ++drawCalls_;
        first = end;
    }
}

}  // namespace engine::render
