#pragma once
#include <memory>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class Image;

// The cross-promotion interstitial: shows the settings' icons one after
// another, each for `DelayPerAd` seconds, at their own size; a tap on the
// picture opens its store page (https only), the close button removes it.
class IconAdHandler : public Component {
public:
    Ref<Image> icon;  // found as "Card/Picture" when not set

    void Start() override;

    void NextIcon();
    void IconAdDidPressed();
    void Close();

    int shownIndex() const { return currentshowingiconindex; }

    static void Describe(TypeBuilder<IconAdHandler>& t);

private:
    void FetchCurrent();

    int currentindex = 0;
    float DelayPerAd = 5.0f;
    int currentshowingiconindex = -1;
};

}  // namespace busline
