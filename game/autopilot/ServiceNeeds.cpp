/*
 * Tests the gauges in a fixed order to pick one service, and gives each kind its lower-case name.
 */
#include "autopilot/ServiceNeeds.h"

namespace busline {

ServiceKind NeededService(const BusGauges& gauges, const ServiceThresholds& limits, unsigned skipped) {
    // The array order is the priority: with fuel 39 and mood 10 under the default limits, Fuel is
    // returned though mood is further below its own limit.
    const struct {
        ServiceKind kind;
        bool low;
    } needs[] = {{ServiceKind::Fuel, gauges.fuel < limits.fuelBelow},
                 {ServiceKind::Rest, gauges.mood < limits.moodBelow},
                 {ServiceKind::Repair, gauges.condition < limits.conditionBelow}};
    for (const auto& need : needs)
        if (need.low && !(skipped & Bit(need.kind))) return need.kind;
    return ServiceKind::None;
}

std::string_view NameOf(ServiceKind kind) {
    switch (kind) {
        case ServiceKind::Fuel: return "fuel";
        case ServiceKind::Rest: return "rest";
        case ServiceKind::Repair: return "repair";
        case ServiceKind::None: break;
    }
    return "none";
}

}  // namespace busline
