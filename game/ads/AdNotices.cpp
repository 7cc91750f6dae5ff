/*
 * Raises the flags for the start-up notices from the advertisement values and the saved progress.
 * Decide works through update, privacy and information in turn, and the information step comes
 * last because it may return early.
 */
#include "ads/AdNotices.h"

#include <charconv>
#include <cstdio>

#include "ads/AdSharedValues.h"
#include "core/Engine.h"
#include "frame/Progress.h"
#include "frame/VELMSettings.h"

namespace busline {
namespace {

// With a skip count of 2, the saved counter goes 0 to 1, then 1 to 2, and both calls hold the
// notice back; the third call resets it to 0 and lets the version test decide. A count of 0 leaves
// the counter untouched.
bool UpdateDue(const AdSharedValues& v) {
    bool due = true;
    if (v.UpdateDialogueSkipCount != 0) {
        int skipped = Progress::UpdateDialogueSkip();
        if (skipped < v.UpdateDialogueSkipCount) {
            ++skipped;
            due = false;
        } else {
            skipped = 0;
        }
        Progress::SetUpdateDialogueSkip(skipped);
    }
    return due && AdNotices::InstalledVersion(VELMSettings::getBUNDLE_VERSION()) < v.UpdateDialogueVersion;
}

}  // namespace

float AdNotices::InstalledVersion(const std::string& versionText) {
    float value = 0.0f;
    const char* begin = versionText.data();
    const char* end = begin + versionText.size();
    // "1.2.3": from_chars stops at the second dot.
    if (std::from_chars(begin, end, value).ec != std::errc()) return 0.0f;
    return value;
}

std::string AdNotices::VersionText(float version) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(version));
    return text;
}

void AdNotices::Decide(Engine& engine) {
    AdSharedValues& v = AdSharedValues::Of(engine);
    Log& log = engine.log();
    if (v.ShouldShowUpdateDialogue) v.WillShowUpdateDialogueOnMainMenu = UpdateDue(v);
    if (v.ShouldShowPrivacyDialogue) {
        log.Info("Show Privacy Policy");
        if (Progress::PrivacyPolicy() == 0) {
            v.WillShowPrivacyDialogue = true;
            // Marked as seen when the flag is raised, so later calls do not raise it again.
            Progress::SetPrivacyPolicy(1);
        }
    }
    if (!v.ShouldShowInformationDialogue) {
        log.Info("Dont Show");
        return;
    }
    // The version is part of the key, so each information version keeps its own seen mark.
    const std::string key = Progress::InformationVersionKey(VersionText(v.InformationDialogueVersion));
    if (engine.prefs().GetInt(key) == 0) {
        v.WillShowInformationDialogue = true;
        engine.prefs().SetInt(key, 1);
    } else {
        v.WillShowInformationDialogue = false;
    }
}

}  // namespace busline
