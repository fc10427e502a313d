#pragma once
// An emoji effect over a character: it plays once and removes itself, so a character that is shown
// many emojis does not collect finished effects under it.
#include "platform/runtime/Component.h"

class EmojiEffect : public engine::Component {
public:
    float _lifetime = 1.5f;  // seconds until the effect object goes
    void Start() override;
};
