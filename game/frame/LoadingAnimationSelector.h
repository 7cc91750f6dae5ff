#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/TypeRegistry.h"

namespace busline {

// Authoring aid for the loading scene: of the children tagged "AnimatedIcon",
// only the one at `LoadedAnimationIndex` is shown. Finalize keeps that one
// and throws the rest away.
class LoadingAnimationSelector : public Component {
public:
    static constexpr const char* kIconTag = "AnimatedIcon";
    static constexpr const char* kNotFinalizedError = "Havent Finalized Loading Screen Animation Yet !!";

    std::vector<std::string> names;
    int LoadedAnimationIndex = 0;

    void Update() override;
    int GetLength() const;
    void Finalize();

    static void Describe(TypeBuilder<LoadingAnimationSelector>& t);

private:
    std::vector<GameObject*> Icons() const;
    // The error is raised when the scene becomes unfinalized, not on every
    // frame, so a left-over choice cannot flood the log.
    bool reportedUnfinalized_ = false;
};

}  // namespace busline
