/*
 * Draws many camera-facing squares in one instanced call. The constructor records the vertex
 * layout in vao_: six shared corners plus one record per square. Draw packs the squares into
 * batch_, uploads them and draws in the order given, so the list must already run far to near.
 * Construction, drawing and destruction all need the GL context current.
 */
#include "platform/render/ParticleRenderer.h"

#include <epoxy/gl.h>

#include "platform/render/GlShader.h"

namespace engine::render {
namespace {

// Corners run from -0.5 to 0.5, so size is the full side: with size 2, a corner's x of 0.5 lands 1
// unit along uRight. Doubled, they reach 1 at the sides, where the round spot ends.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = iCenterSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCenterSize.w;
    vCorner = aCorner * 2.0;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
})";
// A round spot, solid in the middle and soft at its rim.
const char* kFs = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 frag;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    frag = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
})";

// The attribute layout in the constructor and the packing in Draw must both follow this.
constexpr int kFloatsPerQuad = 8;  // centre and size, colour

}  // namespace

ParticleRenderer::ParticleRenderer() {
    program_ = BuildProgram(kVs, kFs);
    uViewProj_ = glGetUniformLocation(program_, "uViewProj");
    uRight_ = glGetUniformLocation(program_, "uRight");
    uUp_ = glGetUniformLocation(program_, "uUp");
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &cornerVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // Each attribute keeps the buffer bound when its pointer is set, so this bind must come before
    // attributes 1 and 2.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFloatsPerQuad * sizeof(float), nullptr);
    // Advances once per square, while the corners restart for each.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kFloatsPerQuad * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &cornerVbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &vao_);
}

void ParticleRenderer::Draw(const std::vector<ParticleQuad>& quads, const Mat4& viewProjection, const Vec3& right, const Vec3& up) {
    if (quads.empty()) return;
    batch_.clear();
    for (const ParticleQuad& q : quads)
        batch_.insert(batch_.end(), {q.center.x, q.center.y, q.center.z, q.size, q.color.r, q.color.g, q.color.b, q.color.a});
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProjection.m);
    glUniform3f(uRight_, right.x, right.y, right.z);
    glUniform3f(uUp_, up.x, up.y, up.z);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(float)), batch_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(quads.size()));
    // Blending and depth writes are put back; the other states stay as set above. With the mask
    // left off, a later depth clear would do nothing.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine::render
