#pragma once

namespace busline {

// Styles of the level buttons on the selection screens.
enum class SelectionScreenButtonsType { SimpleButtons = 0, ScrollableButtons, ExtraOption1, ExtraOption2, ExtraOption3, CustomIndex };

}  // namespace busline
