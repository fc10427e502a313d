#include "platform/render/WorldRenderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/graphics/Shape.h"
#include "platform/render/GlShader.h"
#include "platform/render/ShapeMeshes.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace engine::render {
namespace {
// An animated character bobs while any of its animator's moving parameters is on: enough to see it walk.
float bobOffset(const GameObject& g, float time) {
    const Animator* a = g.GetComponentInParent<Animator>();
    if (!a || !a->isActiveAndEnabled()) return 0;
    for (const auto& p : a->parameters()) {
        bool on = (p.type == AnimatorControllerParameterType::Float && p.floatValue > 0.1f) ||
                  (p.type == AnimatorControllerParameterType::Bool && p.boolValue);
        if (on) return std::fabs(std::sin(time * 12.f)) * 0.08f;
    }
    return 0;
}

const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uMvp * vec4(aPos, 1.0);
})";
const char* kFs = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform int uFlat;
out vec4 frag;
void main() {
    float light = 0.8;
    if (uFlat == 0) light = 0.45 + 0.55 * max(dot(normalize(vNormal), normalize(vec3(0.35, 1.0, -0.45))), 0.0);
    frag = vec4(uColor.rgb * light, uColor.a);
})";
const char* kGridVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPos, 1.0); })";
const char* kGridFs = R"(#version 330 core
out vec4 frag;
void main() { frag = vec4(0.55, 0.58, 0.62, 1.0); })";

void upload(uint32_t& vao, uint32_t& vbo, const std::vector<float>& data, int floatsPerVertex, bool normals) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, floatsPerVertex * sizeof(float), nullptr);
    if (normals) {
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, floatsPerVertex * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    }
    glBindVertexArray(0);
}
}  // namespace

WorldRenderer::WorldRenderer() {
    program_ = BuildProgram(kVs, kFs);
    gridProgram_ = BuildProgram(kGridVs, kGridFs);
    for (int k = 0; k < 6; ++k) {
        MeshData m = BuildMesh(static_cast<ShapeKind>(k));
        upload(vao_[k], vbo_[k], m.vertices, 6, true);
        counts_[k] = static_cast<int>(m.vertices.size() / 6);
    }
    std::vector<float> grid;
    const int half = 40;
    for (int i = -half; i <= half; i += 2) {
        float f = static_cast<float>(i);
        grid.insert(grid.end(), {f, 0, -half * 1.f, f, 0, half * 1.f, -half * 1.f, 0, f, half * 1.f, 0, f});
    }
    upload(gridVao_, gridVbo_, grid, 3, false);
    gridCount_ = static_cast<int>(grid.size() / 3);
}

WorldRenderer::~WorldRenderer() {
    glDeleteProgram(program_);
    glDeleteProgram(gridProgram_);
    glDeleteVertexArrays(6, vao_.data());
    glDeleteBuffers(6, vbo_.data());
    glDeleteVertexArrays(1, &gridVao_);
    glDeleteBuffers(1, &gridVbo_);
}

void WorldRenderer::Draw(World& world, const ViewPose& view, int width, int height) {
    float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    const Mat4 projection = view.orthographic ? Mat4::Orthographic(view.orthographicSize, aspect, view.nearClip, view.farClip)
                                              : Mat4::Perspective(view.fieldOfView, aspect, view.nearClip, view.farClip);
    viewProj_ = projection * Mat4::View(view.position, view.rotation);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The lowest quality level draws cheaper: no ground grid, flat shading, no effect flashes.
    lowQuality_ = QualitySettings::GetQualityLevel() == 0;
    if (!lowQuality_ && !view.orthographic) {
        glUseProgram(gridProgram_);
        glUniformMatrix4fv(glGetUniformLocation(gridProgram_, "uViewProj"), 1, GL_FALSE, viewProj_.m);
        glBindVertexArray(gridVao_);
        glDrawArrays(GL_LINES, 0, gridCount_);
    }

    glUseProgram(program_);
    uMvp_ = glGetUniformLocation(program_, "uMvp");
    uModel_ = glGetUniformLocation(program_, "uModel");
    uColor_ = glGetUniformLocation(program_, "uColor");
    glUniform1i(glGetUniformLocation(program_, "uFlat"), lowQuality_ ? 1 : 0);
    const float now = static_cast<float>(world.time().realtimeSinceStartup);
    drawn_ = 0;
    for (Shape* s : world.FindObjectsOfType<Shape>()) {
        if (!s->enabled()) continue;  // switched off (off screen, say)
        Transform& t = s->transform();
        Vec3 pos = t.TransformPoint(s->center);
        pos.y += bobOffset(s->gameObject(), now);
        drawMesh(s->kind, Mat4::TRS(pos, t.rotation(), Vec3::Scale(t.lossyScale(), s->size)), s->shownColor());
        ++drawn_;
    }
    // A playing effect shows as a small flash above its object.
    for (ParticleSystem* ps : lowQuality_ ? std::vector<ParticleSystem*>{} : world.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->isPlaying() || ps->particleCount() == 0) continue;
        float pulse = 0.25f + 0.1f * std::sin(now * 20.f);
        drawMesh(ShapeKind::Sphere, Mat4::TRS(ps->transform().position() + Vec3{0, 1.2f, 0}, Quat::identity(), Vec3{pulse, pulse, pulse}),
                 Color(1.f, 0.92f, 0.4f, 0.9f));
    }
    glBindVertexArray(0);
}

void WorldRenderer::drawMesh(ShapeKind kind, const Mat4& model, Color color) {
    Mat4 mvp = viewProj_ * model;
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m);
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    int k = static_cast<int>(kind);
    glBindVertexArray(vao_[k]);
    glDrawArrays(GL_TRIANGLES, 0, counts_[k]);
}

}  // namespace engine::render
