/*
 * Finds the UI graphics under a screen point, topmost first. Root canvases are sorted into draw
 * order, CollectHits walks each one's objects parent before child, and the gathered list is
 * reversed at the end. A graphic counts only if it is a raycast target and Accepts agrees on its
 * rectangle, its image and its canvas groups.
 */
#include "ui/UiRaycaster.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace busline {
namespace {
bool IsRaycastTarget(const Component& c) {
    if (!c.enabled()) return false;
    if (const auto* image = dynamic_cast<const Image*>(&c)) return image->raycastTarget;
    if (const auto* text = dynamic_cast<const Text*>(&c)) return text->raycastTarget;
    return false;
}
}  // namespace

std::vector<Canvas*> UiRaycaster::RootCanvasesInDrawOrder(const World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
        // Nested canvases are left out because the walk from their root reaches them; listing them
        // too would report their graphics twice.
        if (c->enabled() && Canvas::RootOf(c->gameObject()) == c) roots.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<UiHit> UiRaycaster::RaycastAll(const World& world, Vec2 position, Vec2 screenSize) {
    std::vector<UiHit> hits;  // draw order: bottom first
    for (Canvas* canvas : RootCanvasesInDrawOrder(world)) CollectHits(canvas->gameObject(), position, screenSize, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

std::optional<UiHit> UiRaycaster::Raycast(const World& world, Vec2 position, Vec2 screenSize) {
    auto hits = RaycastAll(world, position, screenSize);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

void UiRaycaster::CollectHits(GameObject& object, Vec2 position, Vec2 screenSize, std::vector<UiHit>& hits) {
    // An inactive object hides its whole subtree, while a disabled graphic below drops only itself
    // and the children are still visited.
    if (!object.activeInHierarchy()) return;
    std::optional<Rect> rect;  // computed only for objects with a graphic
    for (const auto& c : object.components()) {
        if (!c->alive() || !IsRaycastTarget(*c)) continue;
        // Worked out once and shared by the object's graphics, each of which can add its own hit.
        if (!rect) rect = RectTransform::ScreenRectOf(object, screenSize);
        UiHit hit{&object, c.get(), *rect};
        if (Accepts(*c, hit, position)) hits.push_back(hit);
    }
    // Children come after their parent because they draw over it; after the reversal they are hit
    // first.
    for (Transform* child : object.transform().children()) CollectHits(child->gameObject(), position, screenSize, hits);
}

bool UiRaycaster::Accepts(const Component& graphic, const UiHit& hit, Vec2 position) {
    if (!hit.rect.Contains(position)) return false;
    // Runs after the rectangle test, so the image is asked only about points inside it, given as
    // fractions of its rectangle.
    if (const auto* image = dynamic_cast<const Image*>(&graphic); image && !image->AcceptsHitAt(hit.rect.Normalized(position))) return false;
    // A graphic whose groups do not block raycasts is left out, and the pointer reaches what lies
    // beneath.
    return CanvasGroup::EffectiveState(*hit.object).blocksRaycasts;
}

}  // namespace busline
