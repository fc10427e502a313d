#include "platform/render/DrawListRenderer.h"

#include <epoxy/gl.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cstddef>

#include "platform/render/GlShader.h"

namespace engine::render {
static_assert(sizeof(ImDrawIdx) == sizeof(unsigned short), "the regrouped index buffer holds ImGui's 16-bit indices");
namespace {
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
})";
const char* kTexturedFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 frag;
void main() { frag = vColor * texture(uAtlas, vUv); })";
const char* kPlainFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; })";
}  // namespace

DrawListRenderer::DrawListRenderer() {
    textured_ = BuildProgram(kVs, kTexturedFs);
    plain_ = BuildProgram(kVs, kPlainFs);
    texturedProjection_ = glGetUniformLocation(textured_, "uProjection");
    plainProjection_ = glGetUniformLocation(plain_, "uProjection");
    texturedAtlas_ = glGetUniformLocation(textured_, "uAtlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

DrawListRenderer::~DrawListRenderer() {
    glDeleteProgram(textured_);
    glDeleteProgram(plain_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
}

void DrawListRenderer::Draw(const ImDrawData& data) {
    const float fbW = data.DisplaySize.x * data.FramebufferScale.x, fbH = data.DisplaySize.y * data.FramebufferScale.y;
    if (fbW <= 0 || fbH <= 0 || data.CmdListsCount == 0) return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(fbW), static_cast<GLsizei>(fbH));
    // Display coordinates (y down) to clip space.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    const float projection[16] = {2.f / (r - l), 0, 0, 0, 0, 2.f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUseProgram(textured_);
    glUniformMatrix4fv(texturedProjection_, 1, GL_FALSE, projection);
    glUniform1i(texturedAtlas_, 0);
    glUseProgram(plain_);
    glUniformMatrix4fv(plainProjection_, 1, GL_FALSE, projection);
    bool texturedBound = false;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);  // not part of the vertex array's state
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // The list's indices, each command's runs regrouped into batches (see RunBatches).
        submits_.clear();
        indices_.clear();
        indices_.reserve(static_cast<size_t>(list.IdxBuffer.Size));
        auto isShape = [&](const ImDrawCmd& cmd, ImDrawIdx i) { const ImVec2 uv = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + i)].uv; return uv.x == white.x && uv.y == white.y; };
        for (int c = 0; c < list.CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list.CmdBuffer[c];
            if (cmd.UserCallback) {
                submits_.push_back({c, 0, 0, false});
                continue;
            }
            runs_.clear();
            kinds_.clear();
            boxes_.clear();
            for (uint32_t i = cmd.IdxOffset; i + 2 < cmd.IdxOffset + cmd.ElemCount; i += 3) {
                const ImDrawIdx* tri = list.IdxBuffer.Data + i;
                const bool textured = !(isShape(cmd, tri[0]) && isShape(cmd, tri[1]) && isShape(cmd, tri[2]));
                if (runs_.empty() || runs_.back().textured != textured) {
                    runs_.push_back({i, 0, textured});
                    kinds_.push_back(textured ? 1 : 0);
                    const ImVec2 p = list.VtxBuffer[static_cast<int>(cmd.VtxOffset + tri[0])].pos;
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
            batches_.Group(kinds_, boxes_);
            size_t at = 0;
            for (size_t b = 0; b < batches_.batchCount(); ++b) {
                const uint32_t first = static_cast<uint32_t>(indices_.size());
                for (; at < batches_.batchEnds()[b]; ++at) {
                    const Run& run = runs_[batches_.order()[at]];
                    indices_.insert(indices_.end(), list.IdxBuffer.Data + run.first, list.IdxBuffer.Data + run.first + run.count);
                }
                submits_.push_back({c, first, static_cast<uint32_t>(indices_.size()) - first, batches_.batchKind(b) == 1});
            }
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)), list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(ImDrawIdx)), indices_.data(), GL_STREAM_DRAW);
        int scissorFor = -1;
        for (const Submit& d : submits_) {
            const ImDrawCmd& cmd = list.CmdBuffer[d.cmd];
            if (cmd.UserCallback) {
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            const ImVec2 mn((cmd.ClipRect.x - data.DisplayPos.x) * data.FramebufferScale.x, (cmd.ClipRect.y - data.DisplayPos.y) * data.FramebufferScale.y);
            const ImVec2 mx((cmd.ClipRect.z - data.DisplayPos.x) * data.FramebufferScale.x, (cmd.ClipRect.w - data.DisplayPos.y) * data.FramebufferScale.y);
            if (mx.x <= mn.x || mx.y <= mn.y || d.count == 0) continue;
            if (scissorFor != d.cmd) {
                scissorFor = d.cmd;
                glScissor(static_cast<GLint>(mn.x), static_cast<GLint>(fbH - mx.y), static_cast<GLsizei>(mx.x - mn.x), static_cast<GLsizei>(mx.y - mn.y));
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            }
            if (d.textured != texturedBound) {
                texturedBound = d.textured;
                glUseProgram(texturedBound ? textured_ : plain_);
            }
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_SHORT,
                                     reinterpret_cast<void*>(static_cast<intptr_t>(d.first * sizeof(ImDrawIdx))), static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

}  // namespace engine::render
