#pragma once
// Sprites are names. An atlas asset says how each name looks, in shapes the desktop renderer can draw
// without image files: a plain or rounded rectangle, a circle, or a glyph text (an icon letter or emoji).
// A name that no loaded atlas knows draws as a plain rectangle in the image's colour.
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec.h"
#include "platform/runtime/Asset.h"

namespace engine {

enum class SpriteShape { Rect, RoundedRect, Circle, Glyph };

struct SpriteDef {
    std::string name;
    SpriteShape shape = SpriteShape::Rect;
    // Multiplied with the image's colour.
    Color color = Color::white();
    // Corner radius of a rounded rectangle, in canvas units.
    float cornerRadius = 16;
    // The text drawn for a glyph sprite.
    std::string glyph;
    Color glyphColor = Color::white();
    // Native size, for SetNativeSize and layout.
    Vec2 size{100, 100};
};

class SpriteAtlas : public Asset {
public:
    std::vector<SpriteDef> sprites;
    const SpriteDef* Find(const std::string& name) const;
};

// Every atlas the game has loaded; images look their sprite up here.
class SpriteLibrary {
public:
    static void Add(std::shared_ptr<SpriteAtlas> atlas);
    // Loads every atlas under a resources folder.
    static void LoadFolder(const std::string& folder);
    // The most recently added atlas that knows the name wins.
    static const SpriteDef* Find(const std::string& name);
    static void Clear();
};

}  // namespace engine
