#pragma once
// A pair of pipe columns with the gap between them at one of n heights: the low column is rods 0..a
// under low head a, the high one rods 0..n-1-a over high head n-1-a. It scrolls left while the game
// plays and is destroyed past the left edge.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"

class Pipe : public engine::Component {
public:
    static constexpr float DestroyX = -4.5f;

    float speed = 2;
    std::vector<engine::Ref<engine::GameObject>> lowRods;
    std::vector<engine::Ref<engine::GameObject>> highRods;
    std::vector<engine::Ref<engine::GameObject>> lowHeads;
    std::vector<engine::Ref<engine::GameObject>> highHeads;
    int gapIndex = -1;

    // Builds a random gap when both are -1 (how a new pipe calls it); other values do nothing.
    void Init(int lowCount, int highCount);
    // Shows the segments of gap index `a`.
    void BuildGap(int a);

    void Awake() override;
    void Update() override;
};
