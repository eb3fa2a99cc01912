/*
 * Flattens the canvas trees into one list of coloured rectangles and labels, where later entries
 * lie on top. BuildUiDrawList sorts the enabled root canvases and sends a Walk down each; the walk
 * carries the inherited rectangle, alpha and raycast blocking from parent to child. Button tints
 * come last, because finding the hovered button takes a HitTest over the finished list. The same
 * list therefore decides both what is seen and what the pointer reaches.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The right and top edges are excluded, so of two touching rectangles just one takes a point on
// their shared edge, and an empty one takes none.
bool Contains(const Rect& r, const Vector2& p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

Color Scaled(Color c, float rgb, float alpha) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha}; }

struct Walk {
    UiDrawList& list;
    Vector3 canvasOrigin;
    float scale = 1;  // the root canvas' CanvasScaler

    // Appends the object's own elements and then its children's, so children cover their parents.
    // An inactive object or a disabled canvas ends the walk for the whole subtree. Alpha and
    // blocks are passed by value, so what a group changes reaches its descendants but not its
    // siblings.
    void Visit(GameObject& object, Rect parentRect, float alpha, bool blocks) {
        if (!object.ActiveInHierarchy()) return;
        if (const Canvas* nested = object.GetComponent<Canvas>(); nested && !nested->Enabled()) return;
        for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            // Groups multiply: 0.5 inside 0.5 draws at 0.25. Blocking can be switched off on the
            // way down but not on again.
            alpha *= group->alpha;
            blocks = blocks && group->blocksRaycasts;
        }
        const RectTransform* layout = object.GetComponent<RectTransform>();
        const Rect rect = layout ? layout->ScreenRect() : parentRect;
        // World positions already include the parents' shifts, so this is the full distance from
        // the root canvas. At scale 1.5, an x offset of 10 moves the drawing 15 pixels.
        const Vector3 offset = object.GetTransform().Position() - canvasOrigin;
        Rect drawn = rect;
        drawn.x += offset.x * scale;
        drawn.y += offset.y * scale;

        UiElement base;
        base.rect = drawn;
        base.object = &object;
        base.button = object.GetComponentInParent<Button>();
        base.slider = object.GetComponentInParent<Slider>();
        base.raycastTarget = blocks;
        if (const Image* image = object.GetComponent<Image>(); image && image->Enabled()) {
            UiElement e = base;
            e.color = Scaled(image->color, 1, alpha);
            e.fill = image->FillAmount();
            e.raycastTarget = blocks && image->raycastTarget;
            e.texture = image->sprite;
            list.elements.push_back(e);
        }
        // An empty texture draws nothing here, whereas an Image without a sprite still draws its
        // plain colour.
        if (const RawImage* raw = object.GetComponent<RawImage>(); raw && raw->Enabled() && !raw->texture.empty()) {
            UiElement e = base;
            e.color = Scaled(raw->color, 1, alpha);
            e.texture = raw->texture;
            list.elements.push_back(e);
        }
        if (const Slider* slider = object.GetComponent<Slider>();
            slider && slider->Enabled() && object.GetTransform().ChildCount() == 0) {
            // A slider without parts of its own: a track, its filled share and a handle.
            const float range = slider->maxValue - slider->minValue;
            // An empty or inverted range gives 0 instead of dividing by zero; a value of 2.5
            // between 0 and 10 gives 0.25.
            const float share = range > 0 ? (slider->Value() - slider->minValue) / range : 0;
            UiElement track = base;
            track.rect = {drawn.x, drawn.y + drawn.height * 0.35f, drawn.width, drawn.height * 0.3f};
            track.color = Scaled({0.2f, 0.2f, 0.25f, 1}, 1, alpha);
            track.cornerRadius = track.rect.height * 0.5f;
            list.elements.push_back(track);
            // Copied from the track, so it shares its place and rounding. Beyond the filled share
            // HitTest falls through to the track, which leads to the same slider.
            UiElement filled = track;
            filled.color = Scaled({0.95f, 0.75f, 0.2f, 1}, 1, alpha);
            filled.fill = share;
            list.elements.push_back(filled);
            UiElement handle = base;
            const float side = drawn.height;
            // Centred on the end of the filled share: a bar 200 wide and 40 high at 0.25 has its
            // handle from 30 to 70. At either end it overhangs by half its side.
            handle.rect = {drawn.x + drawn.width * share - side * 0.5f, drawn.y, side, side};
            handle.color = Scaled({1, 1, 1, 1}, 1, alpha);
            handle.cornerRadius = side * 0.5f;
            list.elements.push_back(handle);
        }
        if (const Text* text = object.GetComponent<Text>(); text && text->Enabled() && !text->text.empty()) {
            UiElement e = base;
            e.kind = UiElement::Kind::Text;
            // Labels never take the pointer: a press on a button's label reaches the button's
            // picture under it, and a hint over the view does not swallow presses.
            e.raycastTarget = false;
            e.color = Scaled(text->color, 1, alpha);
            e.text = text->text;
            e.fontSize = text->fontSize * scale;
            e.align = text->alignment;
            list.elements.push_back(e);
        }
        if (const ParticleSystem* specks = object.GetComponent<ParticleSystem>(); specks && specks->Enabled() && specks->OnCanvas()) {
            // Canvas units from the rect's centre; over the object's own pictures, under its children.
            const float cx = drawn.x + drawn.width * 0.5f, cy = drawn.y + drawn.height * 0.5f;
            for (const Particle& p : specks->Particles()) {
                UiElement e = base;
                const float side = p.size * scale;
                e.rect = {cx + p.position.x * scale - side * 0.5f, cy + p.position.y * scale - side * 0.5f, side, side};
                e.color = Scaled(p.color, 1, alpha);
                e.texture = specks->texture;
                e.raycastTarget = false;
                list.elements.push_back(e);
            }
        }
        // A copy: drawing never changes the tree, but the walk must not depend on that.
        const std::vector<Transform*> children = object.GetTransform().Children();
        // Passes rect and not drawn: a child without a RectTransform adds its own full offset, so
        // the parent's shift would otherwise count twice.
        for (Transform* child : children) Visit(child->GetGameObject(), rect, alpha, blocks);
    }
};

// Nested canvases are drawn by their root's walk, so starting from them too would draw them twice.
// A disabled canvas above still counts as a parent.
bool IsRootCanvas(const GameObject& object) {
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace

// Goes backwards because the last element is drawn on top. The result points into elements, so it
// is valid until that vector changes.
const UiElement* UiDrawList::HitTest(const Vector2& point) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->raycastTarget) continue;
        // A bar takes the pointer where it is filled: an empty one covers nothing.
        Rect area = it->rect;
        // A bar 200 wide with fill 0.25 takes the pointer over its first 50 pixels.
        area.width *= std::clamp(it->fill, 0.0f, 1.0f);
        if (Contains(area, point)) return &*it;
    }
    return nullptr;
}

UiDrawList BuildUiDrawList(int width, int height, const UiPointer& pointer) {
    (void)width;
    (void)height;  // rectangles follow Screen::Width() and Height(), which the player keeps at the window's size
    UiDrawList list;
    std::vector<Canvas*> canvases;
    for (Canvas* canvas : GameObject::FindObjectsOfType<Canvas>())
        if (canvas->Enabled() && IsRootCanvas(canvas->GetGameObject())) canvases.push_back(canvas);
    // Stability matters: canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        GameObject& root = canvas->GetGameObject();
        Walk walk{list, root.GetTransform().Position(), CanvasScaler::ScaleOf(root)};
        walk.Visit(root, {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, 1, true);
    }

    // Button tints on the button's own pictures: hover under the pointer, pressed while held on it.
    const Button* hovered = nullptr;
    if (pointer.present)
        if (const UiElement* hit = list.HitTest(pointer.position); hit && hit->button && hit->button->IsInteractable())
            hovered = hit->button;
    for (UiElement& e : list.elements) {
        // Tints stop at the button's own object; pictures on its children and all labels keep
        // their colours.
        if (e.kind != UiElement::Kind::Rect || !e.button || &e.button->GetGameObject() != e.object) continue;
        if (!e.button->IsInteractable())
            e.color = Scaled(e.color, 0.78f, 0.5f);
        else if (e.button == hovered && pointer.held && pointer.pressedButton == hovered)
            e.color = Scaled(e.color, 0.7f, 1);
        else if (e.button == hovered && !pointer.held)
            e.color = Scaled(e.color, 0.88f, 1);
    }
    return list;
}

}  // namespace engine
