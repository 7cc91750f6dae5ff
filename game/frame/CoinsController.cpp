/*
 * Applies coin changes to the stored balance and shows them. Add_Coins and Subtract_Coins both go
 * through Change, which displays the signed amount and keeps the store's new balance in
 * TotalCoins. Update reads the label's number from the store each frame, so changes made elsewhere
 * appear too.
 */
#include "frame/CoinsController.h"

#include <climits>
#include <string>

#include "frame/CoinSound.h"
#include "frame/Progress.h"
#include "ui/Text.h"

namespace busline {

void CoinsController::Awake() { TotalCoins = Progress::TotalCoins(); }

void CoinsController::Start() {
    if (CoinsIncrementAnim) CoinsIncrementAnim->SetActive(false);
}

void CoinsController::Update() {
    if (CoinsText) CoinsText->text = std::to_string(Progress::TotalCoins());
}

void CoinsController::Add_Coins(int value) {
    Change(value, "+", value);
    // The till rings only for money coming in.
    if (auto* till = gameObject().GetComponent<CoinSound>()) till->Play();
}

// Negating INT_MIN would overflow, so INT_MAX stands in for it. An ordinary 250 gives a delta of
// -250 and the text "-250".
void CoinsController::Subtract_Coins(int value) { Change(value == INT_MIN ? INT_MAX : -value, "-", value); }

void CoinsController::Change(int delta, const char* sign, int value) {
    if (CoinsIncrementAnim) CoinsIncrementAnim->SetActive(true);
    if (CoinsAdd_Text) CoinsAdd_Text->text = sign + std::to_string(value);
    TotalCoins = Progress::AddTotalCoins(delta);
}

void CoinsController::Describe(TypeBuilder<CoinsController>& t) {
    t.Field("CoinsText", &CoinsController::CoinsText)
        .Field("TotalCoins", &CoinsController::TotalCoins)
        .Field("CoinsAdd_Text", &CoinsController::CoinsAdd_Text)
        .Field("CoinsIncrementAnim", &CoinsController::CoinsIncrementAnim)
        .Op("Add_Coins", &CoinsController::Add_Coins)
        .Op("Subtract_Coins", &CoinsController::Subtract_Coins);
}

}  // namespace busline
