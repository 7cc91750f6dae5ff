/*
 * Enters the ten component types of the advertising layer into the TypeRegistry passed in, each
 * under a string equal to its class name.
 */
#include "ads/AdsTypes.h"

#include "ads/AdInitializer.h"
#include "ads/IconAdHandler.h"
#include "ads/InformationDialogueCheck.h"
#include "ads/InformationDialogueHandler.h"
#include "ads/PrivacyPolicyCheck.h"
#include "ads/PrivacyPolicyHandler.h"
#include "ads/RatingSystem.h"
#include "ads/UpdateDialogueHandler.h"
#include "ads/UpdateDialogueShowTest.h"
#include "core/TypeRegistry.h"

namespace busline {

// The strings are written out apart from the template arguments, so renaming a class leaves its
// registered name as it was until the string is edited too.
void RegisterAdsTypes(TypeRegistry& types) {
    types.Add<AdInitializer>("AdInitializer");
    types.Add<IconAdHandler>("IconAdHandler");
    types.Add<RatingSystem>("RatingSystem");
    types.Add<RatingDialogueHandler>("RatingDialogueHandler");
    types.Add<InformationDialogueCheck>("InformationDialogueCheck");
    types.Add<InformationDialogueHandler>("InformationDialogueHandler");
    types.Add<UpdateDialogueShowTest>("UpdateDialogueShowTest");
    types.Add<UpdateDialogueHandler>("UpdateDialogueHandler");
    types.Add<PrivacyPolicyCheck>("PrivacyPolicyCheck");
    types.Add<PrivacyPolicyHandler>("PrivacyPolicyHandler");
}

}  // namespace busline
