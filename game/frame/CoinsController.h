#pragma once
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline {

class Text;

// The gameplay scene's coin wallet. The stored "TotalCoins" is the balance:
// every change is a store transaction, so purchases and another copy's coins are
// never overwritten; the balance saturates instead of wrapping.
class CoinsController : public Component {
public:
    Ref<Text> CoinsText;
    int TotalCoins = 0;
    Ref<Text> CoinsAdd_Text;
    Ref<GameObject> CoinsIncrementAnim;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Add_Coins(int value);
    // Callers check affordability; a negative balance is stored as is.
    void Subtract_Coins(int value);

    static void Describe(TypeBuilder<CoinsController>& t);

private:
    void Change(int delta, const char* sign, int value);
};

}  // namespace busline
