#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class Text;

// Mirrors the stored coin and diamond balances on any screen.
class CoinsDiamondsDisplayCount : public Component {
public:
    Ref<Text> CoinsCountDisplay;
    Ref<Text> DiamondsCountDisplay;

    void Update() override;
    static void Describe(TypeBuilder<CoinsDiamondsDisplayCount>& t);
};

}  // namespace busline
