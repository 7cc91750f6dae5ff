#pragma once
#include <string>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

class AudioSource;
class EnterExitVehicle;

// The bus's horn: sounds while its key or button is held and the driver sits
// in. The source loops the horn's tone.
class Horn : public Component {
public:
    std::string action = "Horn";
    // Empty: the AudioSource on this object.
    Ref<AudioSource> source;
    // The bus's seat: it sounds only with the driver in. Empty: always.
    Ref<EnterExitVehicle> seat;

    // The on-screen button.
    void HornDown() { buttonHeld_ = true; }
    void HornUp() { buttonHeld_ = false; }
    bool sounding() const { return sounding_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Horn>& t);

private:
    bool buttonHeld_ = false;
    bool sounding_ = false;
};

}  // namespace busline
