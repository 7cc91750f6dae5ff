#pragma once

class btDispatcher;

namespace busline {
class ContactTracker;
}

namespace busline::detail {

// Feeds the tracker every touching point the last step left in Bullet's
// manifolds. Solid pairs count while Bullet keeps a point (it drops them past
// its breaking distance); trigger pairs only while they actually overlap.
void ReadManifolds(btDispatcher& dispatcher, ContactTracker& tracker);

}  // namespace busline::detail
