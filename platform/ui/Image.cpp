/*
 * Looks up an image's sprite by name on each call, keeping no pointer to it, so a changed name
 * takes effect at the next read. The natural size that layout asks for, and the one SetNativeSize
 * writes to the box, both come from that lookup. Registration at the end ties the fields to their
 * names in files.
 */
#include "platform/ui/Image.h"

#include "platform/runtime/Serialize.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteAtlas.h"

namespace engine {

const SpriteDef* Image::spriteDef() const { return SpriteLibrary::Find(sprite); }

float Image::clampedFillAmount() const { return Mathf::Clamp01(fillAmount); }

Vec2 Image::preferredSize() const {
    // A name that finds no sprite asks layout for zero size.
    const SpriteDef* d = spriteDef();
    return d ? d->size : Vec2{};
}

void Image::SetNativeSize() {
    if (const SpriteDef* d = spriteDef()) {
        RectTransform& rt = rectTransform();
        // With both anchors at one point, sizeDelta is the box's whole size; stretched anchors
        // would add the parent's span to it.
        rt.setAnchorMax(rt.anchorMin());
        rt.setSizeDelta(d->size);
    }
}

static const bool imageRegistered = [] {
    RegisterEnum<Image::Type>({{"Simple", Image::Type::Simple},
                               {"Sliced", Image::Type::Sliced},
                               {"Tiled", Image::Type::Tiled},
                               {"Filled", Image::Type::Filled}});
    RegisterEnum<Image::FillMethod>({{"Horizontal", Image::FillMethod::Horizontal},
                                     {"Vertical", Image::FillMethod::Vertical},
                                     {"Radial90", Image::FillMethod::Radial90},
                                     {"Radial180", Image::FillMethod::Radial180},
                                     {"Radial360", Image::FillMethod::Radial360}});
    // The fill amount is registered as stored, so an out-of-range value is not clamped here.
    RegisterComponent<Image, Graphic>("Image", [](auto& t) {
        t.field("sprite", &Image::sprite);
        t.field("imageType", &Image::type);  // "type" names the component in files
        t.field("fillMethod", &Image::fillMethod);
        t.field("fillAmount", &Image::fillAmount);
        t.field("fillClockwise", &Image::fillClockwise);
        t.field("fillOrigin", &Image::fillOrigin);
        t.field("fillCenter", &Image::fillCenter);
        t.field("preserveAspect", &Image::preserveAspect);
    });
    return true;
}();

}  // namespace engine
