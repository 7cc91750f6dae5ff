/*
 * Arrange collects the sizes of the active children, lets Place line them up in screen pixels, and
 * turns the results back into anchored positions in reference pixels. Place only adds up widths
 * along a running x; children that do not fit are neither shrunk nor wrapped.
 */
#include "ui/HorizontalLayoutGroup.h"

#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace busline {

std::vector<Rect> HorizontalLayoutGroup::Place(const Rect& container, const std::vector<Vec2>& childSizes, float spacing,
                                               const RectOffset& padding, TextAnchor alignment, float scale) {
    const Rect inner{container.min + Vec2(padding.left, padding.bottom) * scale, container.max - Vec2(padding.right, padding.top) * scale};
    float total = 0.0f;
    for (const Vec2& s : childSizes) total += s.x;
    if (!childSizes.empty()) total += spacing * scale * static_cast<float>(childSizes.size() - 1);

    const Vec2 align = AnchorFraction(alignment);
    // Shares out the leftover width: 300 inside, 200 used and align.x 0.5 start the row 50 in. A
    // negative leftover lets a centred row stick out equally on both sides.
    float x = inner.min.x + (inner.width() - total) * align.x;
    std::vector<Rect> rects;
    rects.reserve(childSizes.size());
    for (const Vec2& s : childSizes) {
        const float y = inner.min.y + (inner.height() - s.y) * align.y;
        rects.push_back(Rect::FromPositionSize({x, y}, s));
        x += s.x + spacing * scale;
    }
    return rects;
}

void HorizontalLayoutGroup::Arrange(Vec2 screenSize) {
    const Rect own = RectTransform::ScreenRectOf(gameObject(), screenSize);
    const float scale = Canvas::ScaleFor(gameObject(), screenSize);
    if (scale <= 0.0f) return;
    std::vector<RectTransform*> children;
    std::vector<Vec2> sizes;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        auto* rt = o.GetComponent<RectTransform>();
        if (!o.activeSelf() || !rt) continue;
        children.push_back(rt);
        // sizeDelta alone is the whole size here, because the anchors are made to coincide below
        // and then add no span.
        sizes.push_back(rt->sizeDelta * scale);
    }
    const std::vector<Rect> rects = PlaceChildren(own, sizes, scale);
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& rt = *children[i];
        rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
        // Undoes RectTransform::PlaceIn for anchors at the parent's corner, so that placing the
        // child again yields rects[i].
        rt.anchoredPosition = (rects[i].min + rt.pivot * rects[i].size() - own.min) / scale;
    }
}

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.Field("spacing", &HorizontalLayoutGroup::spacing)
        .Field("padding", &HorizontalLayoutGroup::padding)
        .Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
}

}  // namespace busline
