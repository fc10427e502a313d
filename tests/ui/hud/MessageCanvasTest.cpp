/*
 * Checks how toasts drop in, stack, fade and vanish, and when the canvas holding them can be
 * found. The tests write a JSON template under the resource name MessageCanvas, show messages
 * through the static call, then advance time before reading positions, alpha and instance(). Times
 * add up within a test, since every Run continues from the one before.
 */
#include <gtest/gtest.h>

#include "core/CoreTestSupport.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/hud/MessageCanvas.h"

using namespace engine;

namespace {

// Container and canvas group both point at the "toast" object by id. With a top pivot and a height
// of 120, y = 120 puts its lower edge exactly on the canvas's top edge.
const char* kTemplate = R"({"name": "MessageCanvas", "id": "root",
 "components": [{"type": "RectTransform"}, {"type": "Canvas"},
   {"type": "MessageCanvas", "textContainer": "toast", "canvasGroup": "toast", "messageText": "text"}],
 "children": [{"name": "Toast", "id": "toast",
   "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [800, 120]},
                  {"type": "CanvasGroup"}],
   "children": [{"name": "Text", "id": "text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

class ToastTest : public core_test::ServicesFixture {
protected:
    ToastTest() { resources.Write("MessageCanvas", kTemplate); }
    // Needs a live canvas. Child 0 is the newest toast.
    static float Y(size_t child) {
        return MessageCanvas::instance()->transform().GetChild(child)->gameObject().GetComponent<RectTransform>()->anchoredPosition().y;
    }
};

TEST_F(ToastTest, FirstToastDropsInAndFades) {
    MessageCanvas::show("one", 2);
    MessageCanvas* canvas = MessageCanvas::instance();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->gameObject().name(), "MessageCanvas");
    EXPECT_FLOAT_EQ(Y(0), 120) << "starts just above its anchor";
    Run(0.35f);
    EXPECT_FLOAT_EQ(Y(0), -100);
    // Now 2.35 s in, past the 2 s duration, so the fade is under way; at 2.65 s it is complete.
    Run(2.0f);
    EXPECT_LT(canvas->canvasGroup->alpha, 1) << "fading after its duration";
    Run(0.3f);
    EXPECT_FLOAT_EQ(canvas->canvasGroup->alpha, 0);
}

TEST_F(ToastTest, ThreeQuickToastsStackAndGoTogether) {
    MessageCanvas::show("one", 2);
    Step();
    MessageCanvas::show("two", 2);
    Step();
    MessageCanvas::show("three", 2);
    Run(0.5f);
    MessageCanvas* canvas = MessageCanvas::instance();
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(canvas->transform().childCount(), 3u);
    EXPECT_EQ(canvas->Messages(), "three | two | one");
    // Each older toast sits 150 lower, which leaves a gap of 30 between boxes 120 high.
    EXPECT_FLOAT_EQ(Y(0), -100);
    EXPECT_FLOAT_EQ(Y(1), -250);
    EXPECT_FLOAT_EQ(Y(2), -400);
    Run(2.4f);  // 2.9 s after the third
    EXPECT_NE(MessageCanvas::instance(), nullptr);
    Run(0.2f);
    EXPECT_EQ(MessageCanvas::instance(), nullptr) << "gone duration + 1 s after the latest";
    MessageCanvas::show("again", 1);
    EXPECT_NE(MessageCanvas::instance(), canvas);
    EXPECT_EQ(MessageCanvas::instance()->Messages(), "again");
}

TEST_F(ToastTest, MissingTemplateWarns) {
    resources.Write("MessageCanvas", R"({"name": "Other", "components": [{"type": "RectTransform"}]})");
    MessageCanvas::show("lost", 1);
    EXPECT_EQ(MessageCanvas::instance(), nullptr);
    EXPECT_TRUE(log.containsSubstring("has no MessageCanvas"));
}

// A new world (a restart) never reaches the old world's canvas.
TEST(ToastRestart, InstanceDoesNotOutliveItsWorld) {
    core_test::TempResources resources;
    resources.Write("MessageCanvas", kTemplate);
    {
        // The 5 s toast is still running when this scope ends, so the null below cannot come from
        // its expiry.
        World first;
        MessageCanvas::show("old", 5);
        ASSERT_NE(MessageCanvas::instance(), nullptr);
    }
    World second;
    EXPECT_EQ(MessageCanvas::instance(), nullptr);
}

}  // namespace
