/*
 * Draws ImGui's draw data with OpenGL, using a textured and a plain fragment program, each with a
 * variant that also tests against the scene's depth texture. For each draw list, Draw splits the
 * commands into runs of textured or plain triangles, lets the batcher reorder the runs, uploads
 * the vertices and the rebuilt indices, then submits the batches. The constructor records the
 * vertex layout that Draw relies on, and the run, batch and index vectors are scratch space
 * refilled as it goes.
 */
#include "platform/render/DrawListRenderer.h"

#include <epoxy/gl.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cstddef>

#include <string>

#include "platform/render/GlShader.h"
#include "platform/render/WorldRenderer.h"

namespace engine::render {
static_assert(sizeof(ImDrawIdx) == sizeof(unsigned short), "the regrouped index buffer holds ImGui's 16-bit indices");
namespace {
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aDepth;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDepth = aDepth;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
})";
// Window depth is affine in screen space across a flat label, so the vertices' depths interpolate
// exactly (the list's w is 1: no perspective division). A label is dropped where the world is nearer
// by more than a margin: a little for the depth buffer's precision, and the polygon offset that lifts a
// sheet under the label (up to kMaxSheetLayer steps of the sheet's depth slope per world texel; a label
// lying on it has the same slope), so a mark on a pad or a floor is not lost to it.
const char* kFs = R"(
in vec2 vUv;
in vec4 vColor;
in float vDepth;
out vec4 frag;
#ifdef TEXTURED
uniform sampler2D uAtlas;
#endif
#ifdef DEPTH_TESTED
uniform sampler2D uSceneDepth;
uniform vec3 uSceneRect;  // the world's left edge and top row, its texels per framebuffer pixel
uniform vec3 uClip;       // near, far, 1 when orthographic
float eyeDistance(float z) {
    return uClip.z > 0.5 ? mix(uClip.x, uClip.y, z) : uClip.x * uClip.y / (uClip.y - z * (uClip.y - uClip.x));
}
#endif
void main() {
#ifdef TEXTURED
    vec4 c = vColor * texture(uAtlas, vUv);
#else
    vec4 c = vColor;
#endif
#ifdef DEPTH_TESTED
    float d = eyeDistance(vDepth);
    float slope = max(abs(dFdx(d)), abs(dFdy(d))) / uSceneRect.z;
    ivec2 size = textureSize(uSceneDepth, 0);
    ivec2 at = clamp(ivec2(vec2(gl_FragCoord.x - uSceneRect.x, uSceneRect.y - gl_FragCoord.y) * uSceneRect.z), ivec2(0), size - 1);
    float scene = eyeDistance(texelFetch(uSceneDepth, at, 0).r);
    if (d > scene * 1.002 + 0.02 + (LAYERS + 1.0) * slope) discard;
#endif
    frag = c;
})";
}  // namespace

// The #version line has to come first in the source, so the defines are put between it and kFs.
// The ".0" makes LAYERS a float literal for the shader's arithmetic. A uniform that a variant
// leaves out gets location -1, which Use checks before setting the samplers.
DrawListRenderer::Program DrawListRenderer::Build(bool textured, bool depthTested) {
    const std::string fs = std::string("#version 330 core\n#define LAYERS ") + std::to_string(WorldRenderer::kMaxSheetLayer) + ".0\n" +
                           (textured ? "#define TEXTURED\n" : "") + (depthTested ? "#define DEPTH_TESTED\n" : "") + kFs;
    Program p;
    p.id = BuildProgram(kVs, fs.c_str());
    p.projection = glGetUniformLocation(p.id, "uProjection");
    p.atlas = glGetUniformLocation(p.id, "uAtlas");
    p.sceneDepth = glGetUniformLocation(p.id, "uSceneDepth");
    p.sceneRect = glGetUniformLocation(p.id, "uSceneRect");
    p.clip = glGetUniformLocation(p.id, "uClip");
    return p;
}

// Leaves p as the current program. The atlas is read from texture unit 0 and the scene depth from
// unit 1, matching the units Draw binds them to. The depth uniforms are set only when depth is
// given and the variant has them.
void DrawListRenderer::Use(const Program& p, const float* projection, const SceneDepth* depth) const {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, projection);
    if (p.atlas >= 0) glUniform1i(p.atlas, 0);
    if (depth && p.sceneDepth >= 0) {
        glUniform1i(p.sceneDepth, 1);
        glUniform3f(p.sceneRect, depth->left, depth->top, depth->texelsPerPixel);
        glUniform3f(p.clip, depth->nearClip, depth->farClip, depth->orthographic ? 1.f : 0.f);
    }
}

DrawListRenderer::DrawListRenderer() {
    textured_ = Build(true, false);
    plain_ = Build(false, false);
    texturedTested_ = Build(true, true);
    plainTested_ = Build(false, true);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glGenBuffers(1, &depthVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is part of the vertex array's state, so binding vao_ in Draw
    // brings ebo_ back with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Normalised, so the four colour bytes reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    // The depths sit in a buffer of their own, switched on only for the depth-tested list.
    glBindBuffer(GL_ARRAY_BUFFER, depthVbo_);
    // An attribute remembers the array buffer bound at this call, so attribute 3 keeps reading
    // depthVbo_ while 0 to 2 read vbo_, whatever is bound later.
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
    glBindVertexArray(0);
}

// Needs the GL context that made these objects to be current.
DrawListRenderer::~DrawListRenderer() {
    for (const Program* p : {&textured_, &plain_, &texturedTested_, &plainTested_}) glDeleteProgram(p->id);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &depthVbo_);
}

void DrawListRenderer::Draw(const ImDrawData& data, const SceneDepth* depth) {
    const float fbW = data.DisplaySize.x * data.FramebufferScale.x, fbH = data.DisplaySize.y * data.FramebufferScale.y;
    // A window without area, as when minimised, leaves nothing to draw and would put a division by
    // zero into the projection.
    if (fbW <= 0 || fbH <= 0 || data.CmdListsCount == 0) return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has factors of its own so that the target's alpha accumulates coverage instead of
    // being scaled by the source alpha twice.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(fbW), static_cast<GLsizei>(fbH));
    // Display coordinates (y down) to clip space.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    // Column-major, with y flipped by the negative scale. For a display at 0,0 of 800 by 600, x
    // maps by 2/800 and -1, y by -2/600 and +1: the top row 0 lands at +1 and the bottom 600 at
    // -1.
    const float projection[16] = {2.f / (r - l), 0, 0, 0, 0, 2.f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    if (depth && depth->texture) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, depth->texture);
    }
    // Unit 0 has to be active again here, because the loop binds each command's texture to the
    // active unit.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);  // not part of the vertex array's state
    // ImGui gives untextured shapes the UV of a white atlas texel. Sampling it would only multiply
    // the colour by one, so such triangles can go to the plain program.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Depth testing applies only to the list the depths were made for, and only with one depth
        // per vertex; a count that differs would make the upload below read the wrong amount.
        // Other lists are drawn untested.
        const SceneDepth* tested =
            depth && depth->list == &list && depth->texture && depth->depthCount == static_cast<size_t>(list.VtxBuffer.Size) ? depth : nullptr;
        const Program& texturedProgram = tested ? texturedTested_ : textured_;
        const Program& plainProgram = tested ? plainTested_ : plain_;
        Use(texturedProgram, projection, tested);
        // Set second so that the plain program is the one left in use, which is what `bound`
        // starts from.
        Use(plainProgram, projection, tested);
        const Program* bound = &plainProgram;
        // The list's indices, each command's runs regrouped into batches (see RunBatches).
        submits_.clear();
        indices_.clear();
        indices_.reserve(static_cast<size_t>(list.IdxBuffer.Size));
        auto isShape = [&](const ImDrawCmd& cmd, ImDrawIdx i) { const ImVec2 uv = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + i)].uv; return uv.x == white.x && uv.y == white.y; };
        for (int c = 0; c < list.CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list.CmdBuffer[c];
            if (cmd.UserCallback) {
                // A callback keeps its place among the batches as an entry without indices, so it
                // runs between the draws of the commands around it.
                submits_.push_back({c, 0, 0, false});
                continue;
            }
            runs_.clear();
            kinds_.clear();
            boxes_.clear();
            // Consecutive triangles of one kind extend the current run; a change of kind starts a
            // new one. Triangles plain, plain, textured, plain give runs of 6, 3 and 3 indices
            // with kinds 0, 1, 0.
            for (uint32_t i = cmd.IdxOffset; i + 2 < cmd.IdxOffset + cmd.ElemCount; i += 3) {
                const ImDrawIdx* tri = list.IdxBuffer.Data + i;
                const bool textured = !(isShape(cmd, tri[0]) && isShape(cmd, tri[1]) && isShape(cmd, tri[2]));
                if (runs_.empty() || runs_.back().textured != textured) {
                    runs_.push_back({i, 0, textured});
                    kinds_.push_back(textured ? 1 : 0);
                    const ImVec2 p = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + tri[0])].pos;
                    // The box starts as a single point of the run itself, so the min and max below
                    // never take in a position outside the run.
                    boxes_.push_back({p.x, p.y, p.x, p.y});
                }
                runs_.back().count += 3;
                RunBox& box = boxes_.back();
                for (int k = 0; k < 3; ++k) {
                    const ImVec2 p = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + tri[k])].pos;
                    box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
                    box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
                }
            }
            // Grouping is done per command, so a batch never mixes clip rectangles, textures or
            // vertex offsets.
            batches_.Group(kinds_, boxes_);
            size_t at = 0;
            for (size_t b = 0; b < batches_.batchCount(); ++b) {
                const uint32_t first = static_cast<uint32_t>(indices_.size());
                // batchEnds holds running ends into order(), and `at` carries on from batch to
                // batch. With ends 2 and 3, the first batch copies the runs at order()[0] and [1],
                // the second the one at [2].
                for (; at < batches_.batchEnds()[b]; ++at) {
                    const Run& run = runs_[batches_.order()[at]];
                    indices_.insert(indices_.end(), list.IdxBuffer.Data + run.first, list.IdxBuffer.Data + run.first + run.count);
                }
                submits_.push_back({c, first, static_cast<uint32_t>(indices_.size()) - first, batches_.batchKind(b) == 1});
            }
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)), list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(ImDrawIdx)), indices_.data(), GL_STREAM_DRAW);
        if (tested) {
            glBindBuffer(GL_ARRAY_BUFFER, depthVbo_);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(float)), tested->depths, GL_STREAM_DRAW);
            // Back to vbo_, or the next list's vertices would be uploaded into the depth buffer.
            glBindBuffer(GL_ARRAY_BUFFER, vbo_);
            glEnableVertexAttribArray(3);
        } else {
            // An enabled attribute would read depths left from another list, possibly too few for
            // this one's vertices.
            glDisableVertexAttribArray(3);
        }
        int scissorFor = -1;
        for (const Submit& d : submits_) {
            const ImDrawCmd& cmd = list.CmdBuffer[d.cmd];
            if (cmd.UserCallback) {
                // ResetRenderState is a marker value and not a callable function, so it must not
                // be invoked.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            const ImVec2 mn((cmd.ClipRect.x - data.DisplayPos.x) * data.FramebufferScale.x, (cmd.ClipRect.y - data.DisplayPos.y) * data.FramebufferScale.y);
            const ImVec2 mx((cmd.ClipRect.z - data.DisplayPos.x) * data.FramebufferScale.x, (cmd.ClipRect.w - data.DisplayPos.y) * data.FramebufferScale.y);
            if (mx.x <= mn.x || mx.y <= mn.y || d.count == 0) continue;
            // Batches of one command share scissor and texture, so both are set once per command.
            if (scissorFor != d.cmd) {
                scissorFor = d.cmd;
                // GL counts scissor rows from the bottom. With a framebuffer 600 high, a clip from
                // y 100 to 150 starts at 600 - 150 = 450 and is 50 high.
                glScissor(static_cast<GLint>(mn.x), static_cast<GLint>(fbH - mx.y), static_cast<GLsizei>(mx.x - mn.x), static_cast<GLsizei>(mx.y - mn.y));
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            }
            if (const Program* want = d.textured ? &texturedProgram : &plainProgram; want != bound) {
                bound = want;
                glUseProgram(bound->id);
            }
            // The indices were copied unchanged and count from the command's VtxOffset, which is
            // added here as the base vertex. The start is a byte offset into ebo_: first = 6 gives
            // 12.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_SHORT,
                                     reinterpret_cast<void*>(static_cast<intptr_t>(d.first * sizeof(ImDrawIdx))), static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glDisableVertexAttribArray(3);
    glBindVertexArray(0);
    // Releases the depth texture from unit 1 and leaves unit 0 active for the GL code that
    // follows.
    if (depth && depth->texture) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

}  // namespace engine::render
