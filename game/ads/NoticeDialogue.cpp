/*
 * Helpers for the notice components: one fills a text, one closes a dialog, one tells a waiting
 * notice whether to hold back.
 */
#include "ads/NoticeDialogue.h"

#include "core/Component.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "ui/FocusScope.h"
#include "ui/Text.h"
#include "ui/UiNavigation.h"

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

bool DialogOpen(Engine& engine) {
    const UiNavigation* navigation = UiNavigation::Find(engine);
    // Without navigation or a top scope the answer is false, and so it is for layer 0, so a notice
    // may then appear.
    const FocusScope* top = navigation ? navigation->top() : nullptr;
    return top && top->layer > 0;
}

}  // namespace busline
