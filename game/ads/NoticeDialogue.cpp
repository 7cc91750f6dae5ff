#include "ads/NoticeDialogue.h"

#include "core/Component.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/Text.h"

namespace busline {

void SetText(Component& dialog, std::string_view path, const std::string& value) {
    Transform* t = dialog.transform().Find(path);
    if (!t) return;
    if (auto* text = t->gameObject().GetComponent<Text>()) text->text = value;
}

void CloseNotice(Component& dialog) {
    dialog.world().engine().clock().setTimeScale(1.0f);
    dialog.world().Destroy(dialog.gameObject());
}

}  // namespace busline
