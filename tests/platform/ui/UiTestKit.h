/*
 * Builds canvases, boxes, images and buttons in code, each helper adding to the result of a
 * simpler one: a button is an image with one more component, and an image is a centred box with
 * one more. Callers make a canvas first and pass its transform, or that of a box under it, as the
 * parent.
 */
#pragma once
// Small builders for UI scenes made in code.
#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uikit {

using namespace engine;

// The scaler gets its 1080x1920 reference before the Canvas component is added, so the canvas
// never sees another reference. Passing false for raycaster leaves out the GraphicRaycaster.
inline Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, bool raycaster = true) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<RectTransform>();
    auto* scaler = g->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    if (raycaster) g->AddComponent<GraphicRaycaster>();
    Canvas* c = g->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// The anchored position is written last, so it holds whatever the anchor, pivot and size setters
// did before it.
inline RectTransform* MakeBox(Transform& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                              Vec2 anchored, Vec2 size) {
    GameObject* g = GameObject::Create(name, &parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->setAnchorMin(anchorMin);
    rt->setAnchorMax(anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(anchored);
    return rt;
}

// A centred box of a size at a canvas position (from the canvas centre).
inline RectTransform* MakeCentred(Transform& parent, const std::string& name, Vec2 at, Vec2 size) {
    return MakeBox(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
}

inline Image* MakeImage(Transform& parent, const std::string& name, Vec2 at, Vec2 size) {
    return MakeCentred(parent, name, at, size)->gameObject().AddComponent<Image>();
}

// The Button shares one object, and so one RectTransform, with its Image.
inline Button* MakeButton(Transform& parent, const std::string& name, Vec2 at, Vec2 size) {
    Image* img = MakeImage(parent, name, at, size);
    return img->gameObject().AddComponent<Button>();
}

}  // namespace uikit
