/*
 * Dresses one day's cell with today's highlight or the claimed mark. The glow is handed in by the
 * dialog and moved onto the cell, which does not keep it. Parts that are unset are skipped one by
 * one.
 */
#include "rewards/DailyRewardUI.h"

#include "core/GameObject.h"
#include "rewards/ScaleUpDown.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace busline {
namespace {
// Adds ScaleUpDown only where it is absent, since the dialog can mark the same cell again on a
// later refresh.
void Pulse(Component* part) {
    if (part && !part->gameObject().GetComponent<ScaleUpDown>()) part->gameObject().AddComponent<ScaleUpDown>();
}
}  // namespace

void DailyRewardUI::MarkAsClaim(GameObject& glow) {
    if (Heading) {
        Heading->text = "Today";
        Heading->color = Color{1.0f, 0.92f, 0.016f, 1.0f};
    }
    glow.SetActive(true);
    // The glow is authored before the cells, so it draws behind them: it
    // only takes this cell's place.
    auto* mine = gameObject().GetComponent<RectTransform>();
    auto* glowRect = glow.GetComponent<RectTransform>();
    if (mine && glowRect) {
        // The anchors and pivot go along with the position, because anchoredPosition is measured
        // relative to them.
        glowRect->anchorMin = mine->anchorMin;
        glowRect->anchorMax = mine->anchorMax;
        glowRect->pivot = mine->pivot;
        glowRect->anchoredPosition = mine->anchoredPosition;
    }
    Pulse(Icon.get());
    Pulse(Name.get());
    Pulse(Ammount.get());
}

void DailyRewardUI::ShowClaimed(bool claimed) {
    if (Claimed) Claimed->SetActive(claimed);
}

void DailyRewardUI::Describe(TypeBuilder<DailyRewardUI>& t) {
    t.Field("Heading", &DailyRewardUI::Heading)
        .Field("Name", &DailyRewardUI::Name)
        .Field("Ammount", &DailyRewardUI::Ammount)
        .Field("Icon", &DailyRewardUI::Icon)
        .Field("Claimed", &DailyRewardUI::Claimed);
}

}  // namespace busline
