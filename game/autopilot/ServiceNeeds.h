#pragma once
#include <string_view>

namespace busline {

// What the bus needs next, as a careful driver judges it from the gauges
// (0 to 100): fuel first, then a rest, then the repair.
enum class ServiceKind { None, Fuel, Rest, Repair };

struct BusGauges {
    float fuel = 100.0f;
    float condition = 100.0f;
    float mood = 100.0f;
};

struct ServiceThresholds {
    float fuelBelow = 40.0f;
    float moodBelow = 50.0f;
    float conditionBelow = 60.0f;
};

// The most pressing need not in `skipped` (a bit per ServiceKind), or None.
ServiceKind NeededService(const BusGauges& gauges, const ServiceThresholds& limits, unsigned skipped = 0);
constexpr unsigned Bit(ServiceKind kind) { return 1u << static_cast<unsigned>(kind); }
std::string_view NameOf(ServiceKind kind);

}  // namespace busline
