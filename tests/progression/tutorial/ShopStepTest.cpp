// The store visit step over the store tests' controller: it opens the store and ends when it closes.
#include "progression/tutorial/steps/ShopTutorial.h"
#include "tests/store/shop/ShopFixture.h"

namespace shop_test {
namespace {

class TutorialShopStepTest : public ShopFixture {
protected:
    ShopTutorial* NewStep() { return world.CreateObject("VisitStore")->AddComponent<ShopTutorial>(); }
};

TEST_F(TutorialShopStepTest, OpensTheStoreAndCompletesWhenItCloses) {
    StartStore({{"Main", {{.id = "a"}}}});
    ShopTutorial* step = NewStep();
    step->StartStep();
    EXPECT_TRUE(ShopController::IsOpen());
    EXPECT_FALSE(step->Completed());
    ShopController::CloseShop(false);
    EXPECT_TRUE(step->Completed());
}

TEST_F(TutorialShopStepTest, AStepDestroyedWhileTheStoreIsOpenIsNotCalledAtTheClose) {
    StartStore({{"Main", {{.id = "a"}}}});
    ShopTutorial* step = NewStep();
    step->StartStep();
    engine::Destroy(&step->gameObject());
    Step();
    ShopController::CloseShop(false);  // under the sanitizers: no call into the freed step
    EXPECT_FALSE(ShopController::IsOpen());
}
}  // namespace
}  // namespace shop_test
