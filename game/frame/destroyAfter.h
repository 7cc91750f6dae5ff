#pragma once
#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Destroys its object once it has lived `destroyTime` seconds of game time.
class destroyAfter : public Component {
public:
    float destroyTime = 5.0f;

    void Update() override;
    float elapsed() const { return timer; }

    static void Describe(TypeBuilder<destroyAfter>& t);

private:
    float timer = 0.0f;
};

}  // namespace busline
