#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"
#include "frame/ShuffleBag.h"

namespace busline {

class HDK_UIFade;

// Rotating pictures: shows one of `Objects` at a time, a new one every
// `DelayPerSceneObject` seconds, fading its own object out and back in
// between. Each object comes once per round, in random order, never twice in
// a row.
class RandomSceneObjectEnabler : public Component {
public:
    static constexpr float kFadeOutTime = 1.5f;

    std::vector<Ref<GameObject>> Objects;
    float DelayPerSceneObject = 5.0f;
    bool DontAnimateIfSingleObject = true;

    void Start() override;
    void ChangeSceneObject();
    void FadeSceneObjectIn();

    int shownIndex() const { return LastSceneObjectIndex; }
    const ShuffleBag& bag() const { return Checked; }

    static void Describe(TypeBuilder<RandomSceneObjectEnabler>& t);

private:
    void ShowNext();
    void SetShown(int index, bool shown) const;

    Ref<HDK_UIFade> Fade;
    ShuffleBag Checked;  // the per-object flags and FreeBit
    int LastSceneObjectIndex = -1;
};

}  // namespace busline
