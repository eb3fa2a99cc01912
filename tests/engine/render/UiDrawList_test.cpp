/*
 * Builds small button, label and slider hierarchies under a canvas, turns them into a draw list
 * for an 800 by 600 screen, and checks the elements' rects, colours and order. The same list then
 * answers hit tests and drives the pointer input, so what is seen and what is pressed are checked
 * against one layout. A list is a snapshot: after changing the objects a test must build again
 * before it looks at rects or colours. Rects are in pixels, and elements later in the list lie
 * over earlier ones.
 */
#include "engine/render/UiDrawList.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/UiPointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Members are initialised in declaration order, so the engine exists before the first object is
// created, and the canvas before the panel that takes it as parent.
struct UiDrawListTest : ::testing::Test {
    Engine engine;
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("Panel", canvas);
    int clicks = 0;

    void SetUp() override {
        engine.Settings().screenWidth = 800;
        engine.Settings().screenHeight = 600;
        canvas->AddComponent<Canvas>();
    }

    // A button of 200 by 100 pixels centred at (x, y) with a label.
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 at, Color color = {1, 0, 0, 1}) {
        GameObject* o = GameObject::Create(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        // Both anchors on one corner make the anchored position a plain pixel position and
        // sizeDelta the whole size: at (400, 300) the rect runs from 300 to 500 across and from
        // 250 to 350 up.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = at;
        rect->sizeDelta = {200, 100};
        o->AddComponent<Image>()->color = color;
        auto* button = o->AddComponent<Button>();
        button->onClick.AddListener([this] { clicks++; });
        GameObject::Create("Label", o)->AddComponent<Text>()->text = name;
        return button;
    }

    static UiDrawList Build(const UiPointer& pointer = {}) { return BuildUiDrawList(800, 600, pointer); }
    // The result points into the list's own elements, so it is good only while that list lives; on
    // a temporary from Build(), read the field within the same expression. The kind is matched as
    // well as the name, and no match gives null.
    static const UiElement* Find(const UiDrawList& list, const std::string& name, UiElement::Kind kind) {
        for (const UiElement& e : list.elements)
            if (e.object && e.object->Name() == name && e.kind == kind) return &e;
        return nullptr;
    }
};

TEST_F(UiDrawListTest, ImagesAndLabelsStandWhereTheLayoutSaysParentsUnderChildren) {
    MakeButton(panel, "Play", {400, 300});
    const UiDrawList list = Build();
    const UiElement* image = Find(list, "Play", UiElement::Kind::Rect);
    const UiElement* label = Find(list, "Label", UiElement::Kind::Text);
    ASSERT_TRUE(image && label);
    EXPECT_EQ(image->rect, (Rect{300, 250, 200, 100}));
    EXPECT_EQ(label->rect, image->rect);  // a label without a layout of its own fills its parent
    EXPECT_EQ(label->text, "Play");
    // Both pointers are into the same element array, so the lower address is the one drawn first.
    EXPECT_LT(image, label);
    EXPECT_EQ(list.HitTest({310, 260})->button, image->button);
    EXPECT_EQ(list.HitTest({290, 260}), nullptr);
}

TEST_F(UiDrawListTest, CanvasGroupsFadeAndLetPressesThroughAndHiddenPartsAreNotDrawn) {
    auto* behind = MakeButton(canvas, "Behind", {400, 300}, {0, 0, 1, 1});
    // The fixture made the panel first, so without this the new button would be the later sibling
    // and lie over the panel.
    behind->GetTransform().SetSiblingIndex(0);  // drawn first, under the panel
    auto* front = MakeButton(panel, "Front", {400, 300});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    group->blocksRaycasts = false;
    UiDrawList list = Build();
    EXPECT_FLOAT_EQ(Find(list, "Front", UiElement::Kind::Rect)->color.a, 0.5f);
    // The faded front panel lets the press through to the button behind.
    EXPECT_EQ(list.HitTest({400, 300})->button, behind);
    group->blocksRaycasts = true;
    EXPECT_EQ(Build().HitTest({400, 300})->button, front);

    GameObject::Create("Hidden", panel)->SetActive(false);
    // Only the picture goes; the object stays active, so its label child is still drawn.
    front->GetGameObject().GetComponent<Image>()->SetEnabled(false);
    list = Build();
    EXPECT_EQ(Find(list, "Front", UiElement::Kind::Rect), nullptr);
    EXPECT_NE(Find(list, "Label", UiElement::Kind::Text), nullptr);
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_TRUE(Build().elements.empty());
}

TEST_F(UiDrawListTest, LabelsAndPicturesThatDoNotTakeThePointerLetPressesThrough) {
    auto* pick = MakeButton(panel, "Pick", {400, 300});
    GameObject::Create("Hint", panel)->AddComponent<Text>()->text = "Drop the skull";  // fills the screen
    GameObject* crosshair = GameObject::Create("Pointer", panel);
    auto* rect = crosshair->AddComponent<RectTransform>();
    // Centred on the screen, this covers 360 to 440 across: (400, 300) is on it, while (480, 300)
    // is past it but still on the button, which ends at 500.
    rect->sizeDelta = {80, 60};
    auto* image = crosshair->AddComponent<Image>();
    EXPECT_EQ(Build().HitTest({400, 300})->object, crosshair);
    EXPECT_EQ(Build().HitTest({480, 300})->button, pick) << "the hint over it does not take the press";
    image->raycastTarget = false;
    EXPECT_EQ(Build().HitTest({400, 300})->button, pick);
    EXPECT_EQ(Build().HitTest({50, 50}), nullptr);
    // An empty bar over the whole screen covers nothing; a half-full one its left half.
    auto* bar = GameObject::Create("Bar", canvas)->AddComponent<Image>();
    bar->SetFillAmount(0);
    EXPECT_EQ(Build().HitTest({400, 300})->button, pick);
    // The filled half ends at x = 400. Both points tested below lie on the button, so the fill
    // alone decides which of the two takes the press.
    bar->SetFillAmount(0.5f);
    EXPECT_EQ(Build().HitTest({350, 300})->object->Name(), "Bar");
    EXPECT_EQ(Build().HitTest({450, 300})->button, pick);
}

TEST_F(UiDrawListTest, ButtonsShowHoverPressedAndDisabledStates) {
    auto* button = MakeButton(panel, "Play", {400, 300}, {1, 1, 1, 1});
    // Returns the colour by value, since the list built here is gone when the lambda returns.
    auto colour = [&](const UiPointer& p) { return Find(Build(p), "Play", UiElement::Kind::Rect)->color; };
    const Color normal = colour({});
    const Color hover = colour({true, {400, 300}, false, nullptr});
    const Color pressed = colour({true, {400, 300}, true, button});
    const Color elsewhere = colour({true, {50, 50}, false, nullptr});
    EXPECT_EQ(normal, (Color{1, 1, 1, 1}));
    EXPECT_EQ(elsewhere, normal);
    EXPECT_LT(hover.r, normal.r);
    EXPECT_LT(pressed.r, hover.r);
    button->interactable = false;
    const Color disabled = colour({true, {400, 300}, false, nullptr});
    EXPECT_LT(disabled.a, 1);
}

TEST_F(UiDrawListTest, OffsetsOfTransformsUnderTheCanvasSlidePagesAndSortingOrderStacksCanvases) {
    GameObject* page = GameObject::Create("Page", panel);
    MakeButton(page, "Level", {400, 300});
    // The button's left edge goes from 300 to 1300, beyond the 800 pixel screen, and the element
    // is still listed.
    page->GetTransform().SetPosition({1000, 0, 0});
    EXPECT_FLOAT_EQ(Find(Build(), "Level", UiElement::Kind::Rect)->rect.x, 1300);

    GameObject* top = GameObject::Create("Top");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    MakeButton(top, "Over", {400, 300});
    canvas->GetComponent<Canvas>()->sortingOrder = 1;
    const UiDrawList list = Build();
    // The last element is the label, a child of the button, hence the step up to its parent for
    // the name.
    EXPECT_EQ(list.elements.back().object->Parent()->Name(), "Over");
}

TEST_F(UiDrawListTest, PointerClicksOnlyWhenPressedAndReleasedOnTheSameButton) {
    auto* play = MakeButton(panel, "Play", {200, 300});
    MakeButton(panel, "Quit", {600, 300});
    UiPointerInput pointer;
    const UiDrawList list = Build();
    EXPECT_TRUE(pointer.Press(list, {200, 300}));
    EXPECT_EQ(pointer.Pointer().pressedButton, play);
    EXPECT_EQ(pointer.Release(list, {200, 310}).click, play);
    EXPECT_TRUE(pointer.Press(list, {200, 300}));
    EXPECT_EQ(pointer.Release(list, {600, 300}).click, nullptr);  // dragged off onto another button
    EXPECT_FALSE(pointer.Press(list, {50, 50}));                    // nothing there
    EXPECT_EQ(pointer.Release(list, {200, 300}).click, nullptr);
    // The list is not built again, so the click must be refused from the button's present state,
    // not from anything stored when the list was made.
    play->interactable = false;
    pointer.Press(list, {200, 300});
    EXPECT_EQ(pointer.Release(list, {200, 300}).click, nullptr);
}

TEST_F(UiDrawListTest, SlidersDrawTheirValueAndFollowADrag) {
    GameObject* o = GameObject::Create("Volume", panel);
    auto* rect = o->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    // The slider runs from x = 200 to 600, so a press at 500 is (500 - 200) / 400 = 0.75 of the
    // way, or 7.5 of 10.
    rect->anchoredPosition = {400, 100};
    rect->sizeDelta = {400, 40};
    auto* slider = o->AddComponent<Slider>();
    slider->maxValue = 10;
    slider->SetValueWithoutNotify(2.5f);
    // Outside the slider's range of 0 to 10, so a call to the listener could not go unnoticed.
    float changed = -1;
    slider->onValueChanged.AddListener([&](float v) { changed = v; });
    UiDrawList list = Build();
    bool sawFill = false;
    for (const UiElement& e : list.elements) sawFill = sawFill || e.fill == 0.25f;
    EXPECT_TRUE(sawFill);
    UiPointerInput pointer;
    // The pointer hands the drag back to the host, which makes it when the next frame begins: the
    // slider's listeners never run from inside the window system's callback.
    EXPECT_TRUE(pointer.Press(list, {500, 100}));  // three quarters along
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    EXPECT_FLOAT_EQ(changed, -1);
    std::optional<UiPointerInput::Dragged> drag = pointer.TakeDrag();
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->slider.Get(), slider);
    EXPECT_FLOAT_EQ(drag->value, 7.5f);
    EXPECT_FALSE(pointer.TakeDrag()) << "taken once";
    // x = 100 is left of the slider's start at 200: the drag goes on outside the rect and its
    // value is held at the minimum.
    pointer.Move(list, {100, 100});  // past the left end
    drag = pointer.TakeDrag();
    ASSERT_TRUE(drag);
    EXPECT_FLOAT_EQ(drag->value, 0);
    pointer.Release(list, {100, 100});
    pointer.Move(list, {500, 100});  // released: no more dragging
    EXPECT_FALSE(pointer.TakeDrag());
}

}  // namespace
