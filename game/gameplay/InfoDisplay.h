/*
 * Declares a HUD component that holds an XP total, the scene objects that display it and the
 * sprites for its moods. Describe binds the fields by name.
 */
#pragma once
#include "core/AssetRef.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"
#include "ui/Sprite.h"

namespace busline {

class Text;
class Image;

// The driving screen's experience counter and feelings icon. The value lives
// for the scene only.
class InfoDisplay : public Component {
public:
    int XpValue = 100;
    Ref<GameObject> XpAnim;
    Ref<Text> XpText;
    // In kilometres, as CalculateDistance leaves it, though that method takes positions in metres.
    float distance = 0.0f;
    Ref<Text> distanceText;
    Ref<Image> Feelings;
    AssetRef<Sprite> Happy;
    AssetRef<Sprite> Sad;
    AssetRef<Sprite> Angry;
    Ref<GameObject> Happiness;

    // Start writes this over XpValue, so the two starting values should agree.
    static constexpr int kStartXp = 100;

    void Start() override;
    void Update() override;

    void Add_Xp(int value);
    void Minus_Xp(int value);
    void GameOverInfoDisplay();
    void CheckMoodSwings();
    void CalculateDistance(const Vec3& a, const Vec3& b);

    static void Describe(TypeBuilder<InfoDisplay>& t);

private:
    void ShowFeeling(const AssetRef<Sprite>& sprite);
};

}  // namespace busline
