/*
 * Shows the cross-promotion icons in turn on one Image. Start hides the image and calls
 * FetchCurrent, whose callback puts the picture up and schedules NextIcon, which moves the index
 * on and fetches again. The icon list is read anew from AdSharedValues on each turn, so refreshed
 * settings are picked up while the card is open.
 */
#include "ads/IconAdHandler.h"

#include <algorithm>

#include "ads/AdInitializer.h"
#include "ads/AdSharedValues.h"
#include "ads/IconPictureCache.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace busline {
namespace {
// The picture never grows past its card.
constexpr float kMaxWidth = 640.0f;
constexpr float kMaxHeight = 420.0f;
}  // namespace

void IconAdHandler::Start() {
    Engine& engine = world().engine();
    DelayPerAd = AdSharedValues::Of(engine).DelayPerIconAd;
    engine.log().Info("Icon Ad Handler Start");
    if (!icon) {
        if (Transform* t = transform().Find("Card/Picture")) icon = t->gameObject().GetComponent<Image>();
    }
    // Fully transparent until the first picture arrives, so no blank rectangle is seen.
    if (icon) icon->color = Color{1.0f, 1.0f, 1.0f, 0.0f};
    FetchCurrent();
}

void IconAdHandler::FetchCurrent() {
    Engine& engine = world().engine();
    const auto& icons = AdSharedValues::Of(engine).Icons;
    // Nothing is scheduled on this path, so the rotation ends here until FetchCurrent is called
    // again.
    if (icons.empty()) {
        engine.log().Warning("no cross-promotion icons in the settings: nothing to show");
        return;
    }
    // Wraps past the end, and also brings the index back into range if the list has become
    // shorter: index 3 with three icons becomes 0.
    currentindex %= static_cast<int>(icons.size());
    const int index = currentindex;
    // Copied, because the callback may run after the icon list has been replaced.
    const std::string address = icons[static_cast<std::size_t>(index)].IconURL;
    Ref<IconAdHandler> self(this);
    IconPictureCache::Fetch(engine, address, [self, index, address](std::shared_ptr<const SpritePicture> picture, const std::string& error) {
        IconAdHandler* h = self.get();
        if (!h) return;  // closed meanwhile
        Engine& engine = h->world().engine();
        if (picture && h->icon) {
            // Set only when a picture goes up, so a press opens the store page for the icon on
            // screen and not for the one being fetched.
            h->currentshowingiconindex = index;
            engine.log().Info("Done Icon From URL " + address);
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "picture:" + address;
            sprite->picture = picture;
            h->icon->sprite.name = sprite->name;
            h->icon->sprite.asset = std::move(sprite);
            h->icon->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
            if (auto* layout = h->icon->gameObject().GetComponent<RectTransform>()) {
                // A 1280 by 600 picture gives 0.5 and 0.7; the smaller wins and it is shown at 640
                // by 300. The 1.0 keeps small pictures from being enlarged.
                const float scale = std::min({1.0f, kMaxWidth / float(picture->width), kMaxHeight / float(picture->height)});
                layout->sizeDelta = Vec2(float(picture->width), float(picture->height)) * scale;
            }
        } else {
            engine.log().Error("icon picture " + address + " not shown: " + (error.empty() ? "no picture" : error));
        }
        // Runs after a failure too, so one bad address does not stop the rotation. The delay
        // counts from the answer, not from the request.
        h->Invoke("NextIcon", h->DelayPerAd);
    });
}

void IconAdHandler::NextIcon() {
    ++currentindex;
    FetchCurrent();
}

void IconAdHandler::IconAdDidPressed() {
    const auto& icons = AdSharedValues::Of(world().engine()).Icons;
    // An index outside the current list opens nothing.
    if (currentshowingiconindex < 0 || currentshowingiconindex >= static_cast<int>(icons.size())) return;
    const std::string& address = icons[static_cast<std::size_t>(currentshowingiconindex)].PlayStoreURL;
    world().engine().log().Info(" Opening URL  " + address);
    AdInitializer::OpenDocumentAddress(address);
}

void IconAdHandler::Close() {
    world().engine().log().Info("cross-promotion closed");
    world().Destroy(gameObject());
}

void IconAdHandler::Describe(TypeBuilder<IconAdHandler>& t) {
    // FetchCurrent schedules NextIcon by this same string, so the two have to change together.
    t.Field("icon", &IconAdHandler::icon)
        .Op("NextIcon", &IconAdHandler::NextIcon)
        .Op("IconAdDidPressed", &IconAdHandler::IconAdDidPressed)
        .Op("Close", &IconAdHandler::Close);
}

}  // namespace busline
