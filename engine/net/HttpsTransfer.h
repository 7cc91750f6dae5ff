#pragma once
#include <atomic>

#include "net/Download.h"

namespace busline {

// One blocking transfer on the calling thread, with every safety setting:
// https only (redirects too), peer and host verified, timeouts, a size cap
// enforced as the body arrives. `stop` aborts it from another thread.
class HttpsTransfer {
public:
    static DownloadResult Run(const DownloadRequest& request, const std::atomic<bool>& stop);
};

}  // namespace busline
