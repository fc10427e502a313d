// The widgets drive their canvas images and texts.
#include <gtest/gtest.h>

#include "ItemTestSupport.h"
#include "items/CapacityIndicator.h"
#include "items/ProgressIndicator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace itemtest;

namespace {

// Each test wires its widget by hand: the images and the text are made on child objects and put
// into the widget's fields before anything is updated.
class WidgetUiTest : public ::testing::Test {
protected:
    ItemWorld w;
    ResourceConfigPtr A = w.MakeType("A");
};

TEST_F(WidgetUiTest, ProgressRingShowsFillDirectionColourAndIcon) {
    GameObject* g = w.world.CreateObject("Widget");
    auto widget = g->AddComponent<ProgressIndicator>();
    widget->_fillImage.reset(w.world.CreateObject("Ring", &g->transform())->AddComponent<Image>());
    widget->_icon.reset(w.world.CreateObject("Icon", &g->transform())->AddComponent<Image>());
    w.Step(0.02f);
    EXPECT_FALSE(widget->_icon->enabled()) << "no icon given: the face stays empty, not a blank square";
    widget->UpdateProgress(0.25f, false, false);
    EXPECT_FLOAT_EQ(widget->_fillImage->fillAmount, 0.25f);
    widget->ToggleReverseProgress(true);
    widget->UpdateProgress(0.25f, false, false);
    EXPECT_FALSE(widget->_fillImage->fillClockwise);
    // The same 0.25 is now expected as 1 - 0.25 = 0.75, because reversing counts the fill down and
    // also turns fillClockwise off.
    EXPECT_FLOAT_EQ(widget->_fillImage->fillAmount, 0.75f);
    widget->ToggleStatus(false);
    widget->UpdateProgress(0.1f, false, false);
    // Reverse is still on, so progress 0.1 alone would give 0.9. The failed status has to win over
    // both and show a full ring in the fail colour.
    EXPECT_FLOAT_EQ(widget->_fillImage->fillAmount, 1.f);
    EXPECT_EQ(widget->_fillImage->color, widget->_failColor);
    widget->SetIcon("Icons/A");
    EXPECT_EQ(widget->_icon->sprite, "Icons/A");
    EXPECT_TRUE(widget->_icon->enabled());
}

TEST_F(WidgetUiTest, CapacityLabelWritesItsText) {
    auto left = w.MakeStation<ResourceDeposit>("left", {InventoryEntry(A, 10, 3)});
    auto right = w.MakeStation<ResourceDeposit>("right", {InventoryEntry(A, 5, 4)});
    GameObject* g = w.world.CreateObject("Label");
    auto label = g->AddComponent<CapacityIndicator>();
    label->_text.reset(w.world.CreateObject("Text", &g->transform())->AddComponent<Text>());
    label->_icon.reset(w.world.CreateObject("Icon", &g->transform())->AddComponent<Image>());
    label->SetInventory(left->Inventory(), A);
    label->SetInventory(right->Inventory(), A);
    // Held units and capacities are summed separately: 3 + 4 over 10 + 5.
    EXPECT_EQ(label->_text->text, "7/15");
    EXPECT_EQ(label->_icon->sprite, "Icons/A");
    // Nothing calls the label here. The change has to reach it through the binding made by
    // SetInventory: 7 - 3 = 4, while the capacity stays 15.
    left->Inventory()->ReduceResource(A, 3);
    EXPECT_EQ(label->_text->text, "4/15");
}

}  // namespace
