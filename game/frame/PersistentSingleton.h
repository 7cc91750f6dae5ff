#pragma once
#include "core/Component.h"

namespace busline {

// One object that lives through every scene load. A copy brought in by a later
// scene removes its own object at creation, so the first one stays the only
// one. The instance is found in the running engine's world, not kept in a
// static, so each engine has its own.
class PersistentSingleton : public Component {
public:
    static constexpr const char* kTypeName = "PersistentSingleton";
    static constexpr const char* kFirstCreationLine = "This Will Get Called One Time Only, No Matter What Happens";

    void Awake() override;

    // The existing instance, else one found in the scene (inactive ones too),
    // else a new object named after the type carrying a new one.
    static PersistentSingleton& Instance();
    bool isInstance() const { return isInstance_; }

private:
    static PersistentSingleton* FindInstance(World& world);

    bool isInstance_ = false;
};

}  // namespace busline
