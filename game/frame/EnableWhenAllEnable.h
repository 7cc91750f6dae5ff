#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "core/TypeRegistry.h"

namespace busline {

// Shows the ToEnable objects once every ToCheck object is shown. Runs after
// the frame's updates so that objects shown this frame count.
class EnableWhenAllEnable : public Component {
public:
    std::vector<Ref<GameObject>> ToCheck;
    std::vector<Ref<GameObject>> ToEnable;
    bool SelfDestructAfter = false;

    void LateUpdate() override;

    static void Describe(TypeBuilder<EnableWhenAllEnable>& t);

private:
    // Empty entries are skipped, so an empty list counts as all shown.
    bool AllShown() const;
};

}  // namespace busline
