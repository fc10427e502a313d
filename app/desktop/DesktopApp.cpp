/*
 * Opens the SDL window and runs the game in it until the user, the script or the frame count ends
 * the run. Each pass of the loop feeds window events and due script commands to the input system
 * or the world, steps the world, draws it with the ad overlay on top, takes screenshots and swaps
 * the buffers. The viewport computed while drawing is kept for converting the next pass's mouse
 * points. Set-up goes from process to SDL to window to GL context, and teardown runs in reverse.
 * The exit code is 2 for a bad script or failed preparation, 3 for display trouble and 1 for a
 * later failure.
 */
#include "DesktopApp.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "../common/ScriptCommands.h"
#include "AdOverlay.h"
#include "FrameTimes.h"
#include "platform/audio/Audio.h"
#include "platform/audio/sdl/SdlMixer.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WindowFrame.h"
#include "platform/render/WorldRenderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/InputScript.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
using Ms = std::chrono::duration<double, std::milli>;
using SteadyClock = std::chrono::steady_clock;

// The game is authored for a portrait 9:16 screen: letterbox it inside the window.
render::PixelRect letterbox(int w, int h) {
    const float aspect = 9.f / 16.f;
    // Tries the full width first and falls back to the full height. A 720 x 1280 window is filled
    // exactly; in 1000 x 1000 the height would be 1777, so the viewport becomes 562 x 1000 at x =
    // 219.
    int vw = w, vh = static_cast<int>(w / aspect);
    if (vh > h) { vh = h; vw = static_cast<int>(h * aspect); }
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}
render::ViewPose viewFromCamera() {
    render::ViewPose v;
    // Without a main camera the pose keeps its default values and the frame is still drawn.
    if (Camera* cam = Camera::main()) {
        v.position = cam->transform().position();
        v.rotation = cam->transform().rotation();
        v.fieldOfView = cam->fieldOfView;
        v.orthographic = cam->orthographic;
        v.orthographicSize = cam->orthographicSize;
        v.nearClip = cam->nearClipPlane;
        v.farClip = cam->farClipPlane;
    }
    return v;
}

// SDL key names to the game's key names: letters as they are, arrows and a few specials by name.
const char* keyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return "UpArrow";
        case SDLK_DOWN: return "DownArrow";
        case SDLK_LEFT: return "LeftArrow";
        case SDLK_RIGHT: return "RightArrow";
        case SDLK_SPACE: return "Space";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_RETURN: return "Return";
        // Letters end up here too; the event loop names those itself when it gets null.
        default: return nullptr;
    }
}

// Processor time of every thread of the process so far.
double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool writeScreenshot(const std::string& path, int w, int h) {
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // An error in making the folder is not reported here; the PNG write that follows fails then
    // and gives the message.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string err;
    if (render::WritePng(path, w, h, err)) {
        Log::Info("[DESKTOP] Screenshot written to " + path);
        return true;
    }
    std::fprintf(stderr, "gorvenna: %s\n", err.c_str());
    return false;
}
}  // namespace

int RunDesktop(const DesktopOptions& o) {
    // PrepareProcess needs options it can change, while the caller's are const, so it works on
    // this copy.
    DesktopOptions opts = o;
    std::optional<InputScript> script;
    if (!o.script.empty()) {
        try {
            // Loaded before any other set-up, so a script that cannot be read ends the run without
            // opening a window.
            script = InputScript::Load(o.script);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "gorvenna: %s\n", e.what());
            return 2;
        }
    }
    // The window plays as the live game would: without remote values of its own (named, or in the data
    // directory) it serves the live values shipped with its assets, the tutorial among them.
    const std::string assets = o.common.launch.assetsDir.empty() ? Resources::BuiltInAssetsDir() : o.common.launch.assetsDir;
    // Has to be set before PrepareProcess, which applies the vendor settings.
    opts.common.vendors.liveRemoteConfigFile = (std::filesystem::path(assets) / LiveRemoteConfigFileName).string();
    if (auto err = PrepareProcess(opts.common)) {
        std::fprintf(stderr, "gorvenna: %s\n", err->c_str());
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "gorvenna: no display: %s\n", SDL_GetError());
        return 3;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // Colour only: the world draws into its own target with depth (render::RenderTarget). Without a
    // depth buffer bound, software GL stretches the low setting's world onto the window on its fast
    // 2D path.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Screen::SetResolution(o.width, o.height, false);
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
    // Fixed-step runs draw as fast as they go; a player's window waits for the display.
    SDL_GL_SetSwapInterval(o.fixedStep() ? 0 : 1);
    Log::Info(std::string("[DESKTOP] OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));

    Audio::SetMixer(SdlMixer::OpenOrNull());  // falls back to silence when there is no sound device
    int code = 0;
    {
        // The inner scope destroys the world, the renderers and the overlay while the GL context
        // still exists; their GL objects could not be released after it is deleted.
        World world;
        render::WorldRenderer worldRenderer;
        render::ImGuiLayer overlay(window, gl, render::CollectAssetTexts(Resources::AssetsDir()));
        render::CanvasRenderer canvasRenderer(overlay.font());
        AdOverlay ads(world);
        render::WindowFrame windowFrame(worldRenderer, canvasRenderer, overlay);
        FrameTimes frameTimes;
        ScriptState scriptState;
        // Shared by the click conversion and the drawing below. Events are handled before it is
        // recomputed, so they use the viewport of the frame the player was looking at.
        render::PixelRect vp{0, 0, o.width, o.height};
        // Window pixels to the game's screen pixels (origin bottom left of the viewport).
        auto toScreen = [&](int wx, int wy) {
            int dw = 0, dh = 0, ww = 0, wh = 0;
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            SDL_GetWindowSize(window, &ww, &wh);
            // Mouse events come in window units, which on a high-density display differ from
            // drawable pixels. With a 720 unit window and a 1440 pixel drawable the factor is 2,
            // so x = 100 becomes 200 before the viewport's offset is taken off. A zero size falls
            // back to 1 to avoid dividing by it.
            float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.f, sy = wh > 0 ? static_cast<float>(dh) / wh : 1.f;
            return Vec2{wx * sx - vp.x, vp.y + vp.h - wy * sy};
        };
        // On failure the loop is skipped, but the shutdown and teardown below still run.
        if (!Launcher::LoadFirstScene(world)) {
            std::fprintf(stderr, "gorvenna: the first scene could not be loaded (see the log)\n");
            code = 1;
        }
        bool running = code == 0, minimized = false;
        int frame = 0;
        auto last = SteadyClock::now();
        while (running) {
            const auto frameStart = SteadyClock::now();
            const double cpuStart = processorMs();
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                    Vec2 p = toScreen(e.button.x, e.button.y);
                    // The overlay works in window pixels from the top left, so the conversion is
                    // undone for it. The ad gets the click first, and the game sees the press only
                    // when no ad takes it.
                    if (!ads.Click(p.x + vp.x, vp.y + vp.h - p.y)) InputFeed::PointerDown(p);
                }
                if (e.type == SDL_MOUSEMOTION && !ads.showing()) InputFeed::PointerMove(toScreen(e.motion.x, e.motion.y));
                // Unlike presses and moves, a release is passed on even under an ad, so a press
                // that began before the ad appeared does not stay held.
                if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) InputFeed::PointerUp(toScreen(e.button.x, e.button.y));
                // Auto-repeat is dropped, so holding a key gives one KeyDown.
                if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_KEYUP) {
                    std::string name;
                    // Named keys come from the table; a letter is made from its distance to `a`,
                    // so SDLK_c gives "C". Other keys leave the name empty and are ignored.
                    if (const char* n = keyName(e.key.keysym.sym)) name = n;
                    else if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z) name = std::string(1, static_cast<char>('A' + (e.key.keysym.sym - SDLK_a)));
                    if (!name.empty()) {
                        if (e.type == SDL_KEYDOWN) InputFeed::KeyDown(name);
                        else InputFeed::KeyUp(name);
                    }
                }
                if (e.type == SDL_WINDOWEVENT) {
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED: minimized = true; world.SendApplicationPause(true); break;
                        case SDL_WINDOWEVENT_RESTORED:
                            // SDL also sends this event when a maximised window returns to its
                            // normal size, so the flag lets only a real return from minimising
                            // resume the game.
                            if (minimized) { minimized = false; world.SendApplicationPause(false); }
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: world.SendApplicationFocus(false); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: world.SendApplicationFocus(true); break;
                        default: break;
                    }
                }
            }
            if (!running) break;
            // The script runs on game time, frame by frame as the headless loop does; its pointer points
            // are the headless screen's pixels, mapped onto the viewport.
            std::vector<std::string> shots;
            // Script time is the frame count over 60, so a command set for 1.5 s is taken at frame
            // 90. The count goes on while the script has the game paused, which is how a later
            // resume is reached.
            if (script)
                for (const ScriptCommand& c : script->TakeDue(frame / 60.0)) {
                    // Held back until this frame has been drawn, so the picture includes the
                    // effect of commands due at the same time.
                    if (c.name == "screenshot") shots.push_back(c.args.at(0));
                    else DispatchScriptCommand(world, c, scriptState, ScriptPointerScale(vp.w, vp.h));
                }
            auto now = SteadyClock::now();
            float dt = o.fixedStep() ? 1.f / 60.f : std::chrono::duration<float>(now - last).count();
            // Updated even when the world is not stepped, so the time spent minimised does not
            // arrive as one large step on return.
            last = now;
            // The cap keeps a stall from becoming a huge step: after half a second's hang the
            // world moves on by 0.1 s.
            if (!minimized && !scriptState.paused) world.Step(std::min(dt, 0.1f));
            // The simulated clock takes the uncapped time and also runs while the world is paused
            // or minimised.
            if (auto* clock = Launcher::SimulatedClock()) clock->Advance(TimeSpan::FromSeconds(dt));
            std::array<double, FrameTimes::kParts> parts{};
            // `t` lives inside the lambda and moves forward at each mark, so a part is charged the
            // time since the mark before it. The callback below uses this same object by
            // reference; a copy would keep its own `t` and spoil the Present figure.
            auto mark = [&, t = SteadyClock::now()](FrameTimes::Part part) mutable {
                if (!o.frameTimes) return;
                glFinish();  // software GL draws when asked to finish: charge each part its own work
                const auto at = SteadyClock::now();
                parts[part] = Ms(at - t).count();
                t = at;
            };
            // Counted from the frame's start, so events and script commands are included with the
            // world's step.
            parts[FrameTimes::Step] = Ms(SteadyClock::now() - frameStart).count();

            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window, &w, &h);
            // Recomputed each frame because the window can be resized; the game's resolution is
            // set again only when the size really changed.
            vp = letterbox(w, h);
            if (Screen::width() != vp.w || Screen::height() != vp.h) Screen::SetResolution(vp.w, vp.h, false);
            render::WindowFrame::Options frameOptions;
            frameOptions.windowWidth = w;
            frameOptions.windowHeight = h;
            frameOptions.viewport = vp;
            frameOptions.onTop = [&](ImDrawList* list) { ads.Draw(list, overlay.font(), float(vp.x), float(vp.y), float(vp.w), float(vp.h)); };
            frameOptions.partDone = [&](render::WindowFrame::Part part) {
                switch (part) {
                    case render::WindowFrame::Part::World: mark(FrameTimes::World); break;
                    case render::WindowFrame::Part::Copy: mark(FrameTimes::Copy); break;
                    case render::WindowFrame::Part::Canvas: mark(FrameTimes::Canvas); break;
                }
            };
            windowFrame.Draw(world, viewFromCamera(), frameOptions);
            ++frame;
            // Done before the swap, since the back buffer's contents are undefined after it. A
            // failed write sets the exit code but does not stop the run.
            for (const std::string& shot : shots)
                if (!writeScreenshot(shot, w, h)) code = 1;
            // The counter has already been raised for this frame, so `--frames 60` draws exactly
            // 60. A script's quit also lets its own frame be drawn and captured.
            const bool lastFrame = (o.frames > 0 && frame >= o.frames) || scriptState.quit;
            if (lastFrame) {
                if (!o.screenshot.empty() && !writeScreenshot(o.screenshot, w, h)) code = 1;
                running = false;
            }
            SDL_GL_SwapWindow(window);
            mark(FrameTimes::Present);
            if (o.frameTimes) frameTimes.Add(Ms(SteadyClock::now() - frameStart).count(), parts, processorMs() - cpuStart);
        }
        if (o.frameTimes) {
            std::printf("%s (%dx%d, %s)\n", frameTimes.Report().c_str(), vp.w, vp.h, worldRenderer.drewLowQuality() ? "low graphics" : "default graphics");
            std::printf("world: %d shapes in %d draw calls\n", worldRenderer.drawnShapes(), worldRenderer.drawCalls());
        }
        // Called while the world is still alive. A problem here turns a zero exit code into 1 and
        // leaves an earlier failure's code as it is.
        if (const std::optional<std::string> unsaved = Launcher::Shutdown(world)) {
            std::fprintf(stderr, "gorvenna: %s\n", unsaved->c_str());
            code = code ? code : 1;
        }
    }
    // The mixer is taken away before SDL is shut down.
    Audio::SetMixer(nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
