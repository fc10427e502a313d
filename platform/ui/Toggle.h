#pragma once
// An on/off switch: a click flips it; its graphic (the check mark) shows while it is on.
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/PersistentCall.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    void showGraphic();
    bool isOn_ = true;
    static const bool registered_;
};

}  // namespace engine
