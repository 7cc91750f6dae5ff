#pragma once
#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

class GameObject;
class Image;
class Text;

// One day's cell of the daily reward dialog.
class DailyRewardUI : public Component {
public:
    Ref<Text> Heading;
    Ref<Text> Name;
    Ref<Text> Ammount;
    Ref<Image> Icon;
    Ref<GameObject> Claimed;  // the claimed mark

    // Today's cell: the heading reads "Today" in yellow, the glow sits behind
    // the cell and the icon, name and amount pulse.
    void MarkAsClaim(GameObject& glow);
    void ShowClaimed(bool claimed);

    static void Describe(TypeBuilder<DailyRewardUI>& t);
};

}  // namespace busline
