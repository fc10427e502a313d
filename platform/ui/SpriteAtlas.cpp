/*
 * Keeps the loaded atlases in one shared list and finds sprite definitions by name, searching from
 * the newest atlas to the oldest. The pointers returned lead into an atlas's own vector, so they
 * hold only while that atlas lives and its sprites are not added to or removed.
 */
#include "platform/ui/SpriteAtlas.h"

#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"

namespace engine {

const SpriteDef* SpriteAtlas::Find(const std::string& name) const {
    // Within one atlas the first of two equal names wins, the reverse of the order between
    // atlases.
    for (auto& s : sprites)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {
std::vector<std::shared_ptr<SpriteAtlas>>& Atlases() {
    static std::vector<std::shared_ptr<SpriteAtlas>> a;
    return a;
}
}  // namespace

void SpriteLibrary::Add(std::shared_ptr<SpriteAtlas> atlas) {
    if (!atlas) return;
    auto& a = Atlases();
    // Adding an atlas again moves it to the end: A, B plus A becomes B, A, so A now wins. Pointers
    // are compared, not contents.
    std::erase(a, atlas);
    a.push_back(std::move(atlas));
}

void SpriteLibrary::LoadFolder(const std::string& folder) {
    for (auto& atlas : Resources::LoadAll<SpriteAtlas>(folder)) Add(atlas);
}

const SpriteDef* SpriteLibrary::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& a = Atlases();
    for (auto it = a.rbegin(); it != a.rend(); ++it)
        if (const SpriteDef* d = (*it)->Find(name)) return d;
    return nullptr;
}

void SpriteLibrary::Clear() { Atlases().clear(); }

static const bool atlasRegistered = [] {
    RegisterEnum<SpriteShape>({{"Rect", SpriteShape::Rect},
                               {"RoundedRect", SpriteShape::RoundedRect},
                               {"Circle", SpriteShape::Circle},
                               {"Glyph", SpriteShape::Glyph}});
    RegisterRecord<SpriteDef>("SpriteDef", [](auto& t) {
        t.field("name", &SpriteDef::name);
        t.field("shape", &SpriteDef::shape);
        t.field("color", &SpriteDef::color);
        t.field("cornerRadius", &SpriteDef::cornerRadius);
        t.field("glyph", &SpriteDef::glyph);
        t.field("glyphColor", &SpriteDef::glyphColor);
        t.field("size", &SpriteDef::size);
    });
    RegisterAsset<SpriteAtlas>("SpriteAtlas", [](auto& t) { t.field("sprites", &SpriteAtlas::sprites); });
    return true;
}();

}  // namespace engine
