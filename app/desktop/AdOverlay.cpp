/*
 * Draws the simulated ads and the review dialog over the game and turns clicks on them into ad
 * outcomes. The constructor subscribes to the ad and review services; their events set the current
 * screen and the times that Draw compares with the world's real time. Draw also stores the button
 * boxes, which Click then tests, so both must use the same window pixels with y running down. An
 * ad ends by its countdown, by a button, or by being finished elsewhere, and each way releases the
 * screen.
 */
#include "AdOverlay.h"

#include <imgui/imgui.h>

#include <cstdio>

#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/vendors/AdMediationSdk.h"
#include "platform/vendors/ReviewService.h"

using namespace engine;

namespace {
bool inside(const float box[4], float x, float y) { return x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3]; }
}

AdOverlay::AdOverlay(World& world) : world_(world) {
    AdMediationSdk::Get().adScreenRequested.Add([this](std::shared_ptr<AdScreen> s) {
        screen_ = std::move(s);
        // The countdown is measured from this moment on the real-time clock, not from the first
        // Draw.
        shownAt_ = world_.time().realtimeSinceStartup;
    });
    ReviewService::Instance().dialogShown.Add([this] { reviewUntil_ = world_.time().realtimeSinceStartup + 2.0; });
}

void AdOverlay::Draw(ImDrawList* list, ImFont* font, float x, float y, float w, float h) {
    if (const auto* banner = AdMediationSdk::Get().visibleBanner()) {
        float bh = h * 0.06f;
        float top = banner->position == BannerPosition::TopCenter ? y : y + h - bh;
        // Opaque: the world seen through a pale strip read as a grey button cut off by the screen's edge.
        list->AddRectFilled(ImVec2(x, top), ImVec2(x + w, top + bh), IM_COL32(250, 250, 250, 255));
        // The line goes on the side that faces the game: the strip's bottom for a top banner, its
        // top for a bottom one.
        const float edge = banner->position == BannerPosition::TopCenter ? top + bh : top;
        list->AddLine(ImVec2(x, edge), ImVec2(x + w, edge), IM_COL32(190, 190, 190, 255), 2.f);
        list->AddText(font, bh * 0.5f, ImVec2(x + 12, top + bh * 0.25f), IM_COL32(40, 40, 40, 255), "Banner ad");
    }
    if (world_.time().realtimeSinceStartup < reviewUntil_) {
        float fs = w * 0.045f;
        ImVec2 a(x + w * 0.12f, y + h * 0.4f), b(x + w * 0.88f, y + h * 0.55f);
        list->AddRectFilled(a, b, IM_COL32(255, 255, 255, 250), 18);
        list->AddText(font, fs, ImVec2(a.x + 24, a.y + 24), IM_COL32(30, 30, 30, 255), "Enjoying Gorvenna?");
        list->AddText(font, fs * 0.8f, ImVec2(a.x + 24, a.y + 24 + fs * 1.5f), IM_COL32(90, 90, 90, 255), "Rate it in the store  * * * * *");
    }
    // The screen may have been finished without this overlay, so it is dropped before anything
    // more is drawn or called on it.
    if (screen_ && screen_->finished()) screen_.reset();
    if (!screen_) return;
    // A 5 second ad shown at 10.0 has 3 seconds left at 12.0.
    double left = screen_->countdownSeconds() - (world_.time().realtimeSinceStartup - shownAt_);
    if (left <= 0) {
        // Completion is driven by drawing: the countdown ends the ad only when Draw is called.
        screen_->Complete();
        screen_.reset();
        return;
    }
    list->AddRectFilled(ImVec2(x, y), ImVec2(x + w, y + h), IM_COL32(20, 24, 40, 245));
    char line[160];
    std::snprintf(line, sizeof line, "%s ad  (%s)", screen_->format() == AdFormat::Rewarded ? "Rewarded" : "Interstitial",
                  screen_->placement().c_str());
    float fs = w * 0.05f;
    list->AddText(font, fs, ImVec2(x + w * 0.08f, y + h * 0.4f), IM_COL32(255, 255, 255, 255), line);
    // `%.0f` rounds to nearest, so adding 0.49 makes it nearly a round-up: 2.2 becomes 2.69 and
    // shows as 3 s.
    std::snprintf(line, sizeof line, "%.0f s", left + 0.49);
    list->AddText(font, fs * 2, ImVec2(x + w * 0.4f, y + h * 0.47f), IM_COL32(255, 220, 90, 255), line);
    // Fills the box that Click tests, so the clickable area follows the viewport when the window
    // is resized.
    auto button = [&](float* box, float bx, const char* label, ImU32 col) {
        box[0] = bx; box[1] = y + h * 0.08f; box[2] = bx + w * 0.28f; box[3] = y + h * 0.08f + fs * 1.8f;
        list->AddRectFilled(ImVec2(box[0], box[1]), ImVec2(box[2], box[3]), col, 12);
        list->AddText(font, fs, ImVec2(box[0] + 14, box[1] + fs * 0.35f), IM_COL32(255, 255, 255, 255), label);
    };
    button(closeBox_, x + w * 0.66f, "Close", IM_COL32(200, 60, 60, 255));
    button(failBox_, x + w * 0.06f, "Fail", IM_COL32(90, 90, 110, 255));
}

bool AdOverlay::Click(float px, float py) {
    if (!screen_) return false;
    // The outcome is reported before the pointer is released, and the reset makes showing() false
    // for the events that follow.
    if (inside(closeBox_, px, py)) { screen_->CloseEarly(); screen_.reset(); }
    else if (inside(failBox_, px, py)) { screen_->FailDisplay(); screen_.reset(); }
    return true;  // the ad covers the game: every click is its own
}
