#include "DesktopApp.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include <imgui/imgui.h>

#include "platform/audio/Audio.h"
#include "platform/audio/sdl/SdlMixer.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WorldRenderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
// The game is authored for a portrait 9:16 screen: letterbox it inside the window.
SDL_Rect letterbox(int w, int h) {
    const float aspect = 9.f / 16.f;
    int vw = w, vh = static_cast<int>(w / aspect);
    if (vh > h) { vh = h; vw = static_cast<int>(h * aspect); }
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}
}  // namespace

int RunDesktop(const DesktopOptions& o) {
    DesktopOptions opts = o;
    if (auto err = PrepareProcess(opts.common)) {
        std::fprintf(stderr, "gorvenna: %s\n", err->c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "gorvenna: no display: %s\n", SDL_GetError());
        return 3;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Gorvenna", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "gorvenna: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 3;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        std::fprintf(stderr, "gorvenna: no OpenGL 3.3 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 3;
    }
    SDL_GL_SetSwapInterval(o.screenshot.empty() ? 1 : 0);
    Log::Info(std::string("[DESKTOP] OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    Audio::SetMixer(SdlMixer::OpenOrNull());  // falls back to silence when there is no sound device
    int code = 0;
    {
        World world;
        render::WorldRenderer worldRenderer;
        render::ImGuiLayer overlay(window, gl, render::CollectAssetTexts(Resources::AssetsDir()));
        if (!Launcher::LoadFirstScene(world)) {
            std::fprintf(stderr, "gorvenna: the first scene could not be loaded (see the log)\n");
            code = 1;
        }
        bool running = code == 0, minimized = false;
        int frame = 0;
        auto last = std::chrono::steady_clock::now();
        const auto firstFrame = last;
        while (running) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_WINDOWEVENT) {
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED: minimized = true; world.SendApplicationPause(true); break;
                        case SDL_WINDOWEVENT_RESTORED:
                            if (minimized) { minimized = false; world.SendApplicationPause(false); }
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: world.SendApplicationFocus(false); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: world.SendApplicationFocus(true); break;
                        default: break;
                    }
                }
            }
            if (!running) break;
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (!o.screenshot.empty()) dt = 1.f / 60.f;
            if (!minimized) world.Step(std::min(dt, 0.1f));
            if (auto* clock = Launcher::SimulatedClock()) clock->Advance(TimeSpan::FromSeconds(dt));

            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            SDL_Rect vp = letterbox(w, h);
            glViewport(0, 0, w, h);
            glClearColor(0.08f, 0.08f, 0.1f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glViewport(vp.x, vp.y, vp.w, vp.h);
            glEnable(GL_SCISSOR_TEST);
            glScissor(vp.x, vp.y, vp.w, vp.h);
            glClearColor(0.78f, 0.82f, 0.86f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
            worldRenderer.Draw(world, render::ViewPose{}, vp.w, vp.h);
            glViewport(0, 0, w, h);
            overlay.BeginFrame();
            overlay.drawList()->AddText(overlay.font(), 40.f, ImVec2(vp.x + 20.f, vp.y + 20.f), IM_COL32(30, 30, 30, 255), "Gorvenna 钱不够!");
            overlay.EndFrame();
            ++frame;
            if (!o.screenshot.empty() && frame >= o.frames) {
                glFinish();
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstFrame).count() / frame;
                std::printf("frame time: %.2f ms over %d frames (%dx%d)\n", ms, frame, w, h);
                std::string err;
                if (!render::WritePng(o.screenshot, w, h, err)) {
                    std::fprintf(stderr, "gorvenna: %s\n", err.c_str());
                    code = 1;
                }
                running = false;
            }
            SDL_GL_SwapWindow(window);
        }
        Launcher::Shutdown(world);
    }
    Audio::SetMixer(nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
