#include "menus/MenusTypes.h"

#include "core/TypeRegistry.h"
#include "menus/SelectionMenuController.h"
#include "menus/SkyboxRotation.h"

namespace busline {

void RegisterMenusTypes(TypeRegistry& types) {
    types.Add<SelectionMenuController>("SelectionMenuController");
    types.Add<SkyboxRotation>("SkyboxRotation");
}

}  // namespace busline
