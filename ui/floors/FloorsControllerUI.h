#pragma once
// The floors window: one row per floor with its state and unlock progress; entering a floor switches
// to it behind a white fade. Its fade image also serves as the cover that hides the first floor while
// the game starts. Interstitials stay off while a window is up and come back after their delay once
// it has gone.
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class FloorItemUI;

class FloorsControllerUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "FloorControllerCanvas";

    // Opens a window unless one is open already.
    static void show();
    static FloorsControllerUI* Instance() { return _instance.get(); }
    // Hides (locked) or shows the open window's close buttons.
    static void LockPopup(bool locked);
    // The start-up cover: a window with its panel hidden behind opaque white (not the open window).
    static FloorsControllerUI* PrepareAppearFade();
    static FloorsControllerUI* Cover() { return _cover.get(); }

    void hideClass();
    void SwitchFloor(int index);
    // Fades the start-up cover away, then destroys it.
    void Disappear();

    std::vector<FloorItemUI*> Rows() const;
    bool Switching() const { return _switching; }

    void OnDestroy() override;

    // Authored.
    std::vector<engine::Ref<engine::GameObject>> closeButtons;
    engine::Ref<engine::RectTransform> bgr;
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::GameObject> youAreHere;

private:
    static FloorsControllerUI* Create();
    void Open();
    engine::Routine SwitchRoutine(int index);
    void Finish();

    static engine::Ref<FloorsControllerUI> _instance;
    static engine::Ref<FloorsControllerUI> _cover;
    bool _switching = false;
    bool _closing = false;
    bool _adsSuspended = false;
};
