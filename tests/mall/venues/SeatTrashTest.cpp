// The hall's shipped seats: a customer who leaves shows the trash of what it had on its chair, one
// look for food and one for anything else, and a cleaned seat shows neither.
#include <gtest/gtest.h>

#include "items/MultipleDropZone.h"
#include "platform/graphics/Shape.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/World.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

TEST(SeatTrashTest, ShippedSeatsShowTheTrashOfEachKindOfOrder) {
    testsupport::UseProjectLayers();
    Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    World world;
    for (const char* path : {"Venues/ConcertSeat", "Venues/ConcertVipSeat"}) {
        SCOPED_TRACE(path);
        GameObject* tmpl = Resources::LoadTemplate(path);
        ASSERT_NE(tmpl, nullptr);
        GameObject* g = Instantiate(*tmpl);
        auto* seat = g->GetComponent<MultipleDropZone>();
        ASSERT_NE(seat, nullptr);
        // The hall asks for look 1 after food (an Edible kind) and look 0 after anything else.
        ASSERT_EQ(seat->_trashObjects.size(), 2u);
        // A customer's seat: the order, and later its trash, go onto it.
        Transform* chair = seat->PickNpcSlot();
        ASSERT_NE(chair, nullptr);
        seat->ActivateIndicator();
        for (size_t look : {0u, 1u}) {
            SCOPED_TRACE(look);
            GameObject* trash = seat->_trashObjects[look].get();
            ASSERT_NE(trash, nullptr);
            EXPECT_TRUE(trash->transform().IsChildOf(g->transform())) << "it moves with the seat";
            const Shape* shape = trash->GetComponent<Shape>();
            ASSERT_NE(shape, nullptr) << "it has a look of its own";
            const float bottom = trash->transform().position().y + shape->center.y - shape->size.y / 2;
            EXPECT_NEAR(bottom, chair->position().y, 0.03f) << "it lies on the chair";
            seat->ToggleTrash(true, static_cast<int>(look));
            for (size_t i = 0; i < 2; ++i) EXPECT_EQ(seat->_trashObjects[i]->activeSelf(), i == look) << i;
            seat->OnCleaningCompleted();
            for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(seat->_trashObjects[i]->activeSelf()) << i;
        }
        EXPECT_NE(seat->_trashObjects[0].get(), seat->_trashObjects[1].get());
    }
}

}  // namespace
