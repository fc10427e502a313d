// Every image the game shows points at a sprite of the atlases the game loads, and that sprite draws
// something: an image that names no sprite, or one that no atlas knows, draws as a blank rectangle.
// Also what those images frame: the collectible prompt's pictures and the site sign's price.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/wallet/IPromptCollectible.h"
#include "characters/npc/AIControllerBase.h"
#include "characters/player/PlayerController.h"
#include "items/CapacityIndicator.h"
#include "items/Collectible.h"
#include "items/MoneyBag.h"
#include "items/MultipleDropZone.h"
#include "items/ProgressIndicator.h"
#include "items/ResourceConfig.h"
#include "mall/idle/IdleShop.h"
#include "mall/sites/ContructionSite.h"
#include "platform/input/DynamicJoystick.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/RectTransform.h"
#include "minigames/framework/QuitMiniGamesRewardedPanel.h"
#include "minigames/framework/RewardedEndPanel.h"
#include "store/ads/RewardVideoButton.h"
#include "store/ads/RewardedPopup.h"
#include "store/ads/UIImageRenderer.h"
#include "support/AuthoredContent.h"
#include "support/ProjectLayers.h"
#include "ui/hud/NotificationsHUD.h"

using namespace engine;

namespace {

using ReadFile = testsupport::AuthoredFile;

class AuthoredImagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testsupport::UseProjectLayers();
        Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
        SpriteLibrary::Clear();
        // What the game loads: every atlas at launch, and the store's icons.
        SpriteLibrary::LoadFolder("SpriteAtlases");
        SpriteLibrary::LoadFolder("IconSprites");
    }
    static void TearDownTestSuite() { SpriteLibrary::Clear(); }

    std::vector<ReadFile> ReadEverything() { return content_.ReadEverything(); }
    static void Walk(GameObject& g, const std::string& path, const std::function<void(GameObject&, const std::string&)>& visit) {
        testsupport::AuthoredContent::Walk(g, path, visit);
    }

    testsupport::AuthoredContent content_;
};

// Why a sprite name would draw as a blank or as nothing; empty when it draws what it stands for.
std::string SpriteProblem(const std::string& sprite) {
    if (sprite.empty()) return "names no sprite";
    const SpriteDef* def = SpriteLibrary::Find(sprite);
    if (!def) return "names \"" + sprite + "\", which no atlas has";
    if (def->shape == SpriteShape::Glyph) {
        if (def->glyph.empty() || def->glyphColor.a <= 0) return "names \"" + sprite + "\", a glyph that draws nothing";
    } else if (def->color.a <= 0) {
        return "names \"" + sprite + "\", a shape that is fully transparent";
    }
    return {};
}

TEST_F(AuthoredImagesTest, EveryImageAndSpriteFieldNamesASpriteThatDraws) {
    int images = 0;
    const std::vector<ReadFile> everything = ReadEverything();
    std::set<const Image*> codeFilled;
    for (const ReadFile& read : everything)
        for (GameObject* root : read.roots)
            if (root)
                for (ProgressIndicator* widget : root->GetComponentsInChildren<ProgressIndicator>(true))
                    if (widget->_icon) codeFilled.insert(widget->_icon.get());
    // A stock label bound to its inventories in the assets shows its item from the start, as the game
    // starts it; one that a venue binds later takes its shelf's item then.
    for (const ReadFile& read : everything)
        for (GameObject* root : read.roots)
            if (root)
                for (CapacityIndicator* label : root->GetComponentsInChildren<CapacityIndicator>(true)) {
                    if (!label->_ownerInventories.empty()) label->Start();
                    else if (label->_icon) codeFilled.insert(label->_icon.get());
                }
    for (const ReadFile& read : everything)
        for (GameObject* root : read.roots) {
            ASSERT_NE(root, nullptr) << read.file;
            Walk(*root, "", [&](GameObject& g, const std::string& path) {
                auto expect = [&](const std::string& what, const std::string& sprite) {
                    const std::string problem = SpriteProblem(sprite);
                    EXPECT_TRUE(problem.empty()) << read.file << " " << path << " " << what << " " << problem;
                };
                for (Image* image : g.GetComponents<Image>()) {
                    ++images;
                    // A progress widget's or stock label's icon is the item (or mark) it shows, given by code.
                    if (codeFilled.contains(image)) continue;
                    expect("image", image->sprite);
                }
                // Sprites that code puts into images later.
                if (auto* site = g.GetComponent<ContructionSite>()) {
                    expect("_altBG", site->_altBG);
                    expect("_altFrame", site->_altFrame);
                }
                if (auto* hud = g.GetComponent<NotificationsHUD>()) {
                    expect("_activeButtonSprite", hud->_activeButtonSprite);
                    expect("_defaultButtonSprite", hud->_defaultButtonSprite);
                }
                if (auto* box = g.GetComponent<IdleShop>()) expect("_mainIcon", box->GetMainIcon());
                if (auto* npc = g.GetComponent<AIControllerBase>(); npc && !npc->_vipIndicatorSprite.empty())
                    expect("_vipIndicatorSprite", npc->_vipIndicatorSprite);
                if (auto* player = g.GetComponent<PlayerController>()) expect("_upgradeIcon", player->_upgradeIcon);
                if (auto* zone = g.GetComponent<MultipleDropZone>(); zone && !zone->_cleaningIcon.empty())
                    expect("_cleaningIcon", zone->_cleaningIcon);
            });
        }
    EXPECT_GT(images, 200);
}

TEST_F(AuthoredImagesTest, EveryItemIconIsASpriteThatDraws) {
    int items = 0;
    for (const auto& item : Resources::LoadAll<ResourceConfig>("Items")) {
        ++items;
        EXPECT_TRUE(SpriteProblem(item->icon).empty()) << item->resourceName << ": " << SpriteProblem(item->icon);
    }
    EXPECT_GT(items, 5);
}

// A button that plays an ad says so: it carries the ad mark (the badge or the mark sprite, or the word 广告),
// as the prompts', the upgrades' and the banners' ad buttons do.
bool CarriesAdMark(const GameObject& button) {
    for (const Image* image : button.GetComponentsInChildren<Image>(true))
        if (image->sprite == "AdBadge" || image->sprite == "AdMark") return true;
    for (const Text* text : button.GetComponentsInChildren<Text>(true))
        if (text->text.find("广告") != std::string::npos) return true;
    return false;
}

TEST_F(AuthoredImagesTest, EveryButtonThatPlaysAnAdCarriesTheAdMark) {
    int buttons = 0;
    for (const ReadFile& read : ReadEverything())
        for (GameObject* root : read.roots) {
            ASSERT_NE(root, nullptr) << read.file;
            std::vector<const GameObject*> ad;
            for (RewardVideoButton* b : root->GetComponentsInChildren<RewardVideoButton>(true)) ad.push_back(&b->gameObject());
            for (RewardedEndPanel* p : root->GetComponentsInChildren<RewardedEndPanel>(true))
                if (p->rewardedButton) ad.push_back(&p->rewardedButton->gameObject());
            for (QuitMiniGamesRewardedPanel* p : root->GetComponentsInChildren<QuitMiniGamesRewardedPanel>(true))
                if (p->rewardedButton) ad.push_back(&p->rewardedButton->gameObject());
            for (const GameObject* b : ad) {
                ++buttons;
                EXPECT_TRUE(CarriesAdMark(*b)) << read.file << " " << b->name() << " plays an ad without the ad mark";
            }
        }
    EXPECT_GT(buttons, 5);
}

// A collectible's prompt shows the picture at the collectible's index: one past the prompt's pictures
// leaves the prompt an empty panel with a title and a button.
TEST_F(AuthoredImagesTest, EveryCollectibleHasItsPictureOnTheCollectiblePrompt) {
    UIImageRenderer* pictures = nullptr;
    for (const ReadFile& read : ReadEverything())
        if (read.file == "Game.json")
            for (GameObject* root : read.roots)
                for (RewardedPopup* prompt : root->GetComponentsInChildren<RewardedPopup>(true))
                    if (prompt->gameObject().name() == "MoneyBagPopup") pictures = prompt->imageRenderer.get();
    ASSERT_NE(pictures, nullptr) << "the money-bag prompt, which collectibles open, has no picture switcher";
    int collectibles = 0;
    for (Collectible* collectible : Resources::LoadAllComponents<Collectible>("Pickups")) {
        ++collectibles;
        const int index = collectible->CollectibleImageIndex();
        ASSERT_LT(index, static_cast<int>(pictures->_gameObjects.size())) << collectible->gameObject().name();
        const GameObject* picture = pictures->_gameObjects[static_cast<size_t>(index)].get();
        ASSERT_NE(picture, nullptr) << collectible->gameObject().name();
        const Image* image = picture->GetComponent<Image>();
        ASSERT_NE(image, nullptr) << picture->name();
        EXPECT_TRUE(SpriteProblem(image->sprite).empty()) << picture->name();
    }
    EXPECT_EQ(collectibles, 5);
}

// Each reward prompt pictures what it gives with the store's icon of that item. The pictures were
// coloured squares with labels, and the money bag's "¥ ×1" read as a reward of one while its claim
// paid hundreds: a picture holds no text, the amount is the claim button's.
TEST_F(AuthoredImagesTest, EveryRewardPromptPicturesWhatItGivesWithTheStoresIcon) {
    std::map<std::string, RewardedPopup*> prompts;
    for (const ReadFile& read : ReadEverything())
        if (read.file == "Game.json")
            for (GameObject* root : read.roots)
                for (RewardedPopup* prompt : root->GetComponentsInChildren<RewardedPopup>(true))
                    prompts[prompt->gameObject().name()] = prompt;
    auto icons = [](const GameObject& picture) {
        std::set<std::string> out;
        for (const Image* image : picture.GetComponentsInChildren<Image>(true))
            if (const SpriteDef* def = SpriteLibrary::Find(image->sprite); def && def->shape == SpriteShape::Glyph)
                out.insert(image->sprite);
        return out;
    };
    auto expectIcon = [&](const GameObject* picture, const std::string& icon, const std::string& what) {
        ASSERT_NE(picture, nullptr) << what;
        EXPECT_EQ(icons(*picture), std::set<std::string>{icon}) << what;
        EXPECT_TRUE(picture->GetComponentsInChildren<Text>(true).empty()) << what << " carries a label";
    };

    ASSERT_TRUE(prompts.contains("MoneyBagPopup"));
    UIImageRenderer* pictures = prompts["MoneyBagPopup"]->imageRenderer.get();
    ASSERT_NE(pictures, nullptr);
    auto picture = [&](int index) {
        return index < static_cast<int>(pictures->_gameObjects.size()) ? pictures->_gameObjects[static_cast<size_t>(index)].get()
                                                                        : nullptr;
    };
    const std::map<CollectibleType, std::string> storeIcon = {{CollectibleType::VIPDay, "ShopIconVip"},
                                                              {CollectibleType::CustomerRush, "ShopIconRush"},
                                                              {CollectibleType::DoubleIncome, "ShopIconDouble"},
                                                              {CollectibleType::FillShelves, "ShopIconShelves"}};
    for (Collectible* collectible : Resources::LoadAllComponents<Collectible>("Pickups")) {
        if (collectible->Type() == CollectibleType::MoneyBag) continue;
        ASSERT_TRUE(storeIcon.contains(collectible->Type())) << collectible->gameObject().name();
        expectIcon(picture(collectible->CollectibleImageIndex()), storeIcon.at(collectible->Type()), collectible->gameObject().name());
    }
    // A bag's look follows its multiplier; the small bag for the first two, the store's big bag for the top one.
    for (float multiplier : {1.f, 2.f, 4.f})
        expectIcon(picture(MoneyBag::GetMoneyBagIndex(multiplier)), multiplier > 3.5f ? "ShopIconBigBag" : "ShopIconMoneyBag",
                   "bag x" + std::to_string(multiplier));

    // The prompts that pay cash without a collectible have one picture.
    for (const char* name : {"WelcomeBackPopup", "BonusEventMoneyPopup"}) {
        ASSERT_TRUE(prompts.contains(name)) << name;
        const GameObject* panel = prompts[name]->insideRect ? &prompts[name]->insideRect->gameObject() : nullptr;
        ASSERT_NE(panel, nullptr) << name;
        const Transform* shown = panel->transform().Find("Picture");
        expectIcon(shown ? &shown->gameObject() : nullptr, "ShopIconCash", name);
    }
}

// A site's price shrinks to fit inside the sign's background, however long it gets.
TEST_F(AuthoredImagesTest, LongPricesFitTheSiteSign) {
    GameObject* site = Resources::LoadTemplate("Sites/ConstructionSite");
    ASSERT_NE(site, nullptr);
    auto* sign = site->GetComponent<ContructionSite>();
    ASSERT_NE(sign, nullptr);
    Text* price = sign->inventoryAmountText.get();
    Image* background = sign->_bg.get();
    ASSERT_NE(price, nullptr);
    ASSERT_NE(background, nullptr);
    const std::string shown = price->text;
    for (const char* text : {"50", "12000", "250,000", "1,250,000"}) {
        price->text = text;
        const Rect box = price->rectTransform().rect();
        const Vec2 at = price->rectTransform().anchoredPosition();
        const Rect inner = background->rectTransform().rect();
        const Vec2 drawn = Text::Measure(price->text, price->effectiveFontSize(), price->lineSpacing, 0);
        EXPECT_LE(drawn.x, box.width + 0.01f) << text;
        EXPECT_LE(drawn.y, box.height + 0.01f) << text;
        EXPECT_LE(drawn.x, inner.width) << text << ": wider than the sign";
        EXPECT_GE(at.y - drawn.y * 0.5f, inner.yMin()) << text;
    }
    price->text = shown;
}

// The drag joystick is a ring and a knob, not two squares a player takes for a placeholder; each keeps
// its size and colour.
TEST_F(AuthoredImagesTest, TheDragJoysticksBaseAndKnobAreRound) {
    int joysticks = 0;
    for (const ReadFile& read : ReadEverything())
        for (GameObject* root : read.roots)
            if (root)
                for (DynamicJoystick* stick : root->GetComponentsInChildren<DynamicJoystick>(true)) {
                    ++joysticks;
                    struct Part { const char* name; RectTransform* rect; float size; Color color; };
                    for (Part part : {Part{"base", stick->background.get(), 260, Color{1, 1, 1, 0x55 / 255.f}},
                                      Part{"knob", stick->handle.get(), 110, Color{1, 1, 1, 0xCC / 255.f}}}) {
                        SCOPED_TRACE(read.file + " " + part.name);
                        ASSERT_TRUE(part.rect);
                        const Image* image = part.rect->GetComponent<Image>();
                        ASSERT_TRUE(image);
                        const SpriteDef* def = SpriteLibrary::Find(image->sprite);
                        ASSERT_TRUE(def) << image->sprite;
                        EXPECT_EQ(def->shape, SpriteShape::Circle) << image->sprite;
                        EXPECT_EQ(part.rect->sizeDelta(), (Vec2{part.size, part.size}));
                        const Color shown = image->color * def->color;
                        EXPECT_NEAR(shown.a, part.color.a, 1e-3f);
                        EXPECT_NEAR(shown.r + shown.g + shown.b, 3, 1e-3f) << "white";
                    }
                }
    EXPECT_EQ(joysticks, 1);
}

}  // namespace
