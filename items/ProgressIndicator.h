#pragma once
// The world-space radial widget of stations, customers, upgrade areas, sites and the player: a ring that
// fills with progress, an icon, a success and a fail colour, and a requirement mode (a bubble showing
// what is needed).
#include <string>

#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Transform.h"

namespace engine {
class Image;
}

class ProgressIndicator : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;

    void ToggleIndicator(bool on);
    void SetIcon(const std::string& sprite);
    void ToggleReverseProgress(bool reverse);
    void ToggleRequirement(bool on);
    void UpdateProgress(float progress, bool updateColor, bool flippedColors);
    void ToggleStatus(bool success);
    // Sets the ring's fill directly (the cleaning seats drive it).
    void SetFillAmount(float fill) { setFill(fill); }

    static bool ForceClose();
    static void ForceClose(bool on);
    static engine::Event<>& ForceCloseSwitched();

    // What the ring shows now.
    float Fill() const { return _fill; }
    engine::Color FillColor() const { return _fillColor; }
    bool Reversed() const { return _reversed; }
    bool Fault() const { return _fault; }
    bool RequirementMode() const { return _requirementIndicator; }
    const std::string& Icon() const { return _iconSprite; }
    // Shown, or on its way in.
    bool Shown() const { return _wantShown; }

    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Image> _icon;
    engine::Color _successColor = engine::Color(0.3f, 0.85f, 0.3f, 1.f);
    engine::Color _failColor = engine::Color(0.9f, 0.2f, 0.2f, 1.f);
    engine::Ref<engine::Transform> _visualParent;
    bool _fault = false;
    bool _requirementIndicator = false;
    engine::Vec3 _successHSB{};
    engine::Vec3 _failHSB{};

private:
    void setFill(float fill);
    void setColor(engine::Color c);
    void convertColors();
    float _fill = 0.f;
    engine::Color _fillColor = engine::Color::white();
    bool _reversed = false;
    bool _wantShown = false;
    bool _converted = false;
    std::string _iconSprite;
    engine::Connection _forceCloseConnection;
};
