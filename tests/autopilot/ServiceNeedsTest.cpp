/*
 * Checks the choice of the next service stop from the bus's gauges in a table of cases, covering
 * the limits, the order of priority and services to be left out.
 */
#include <gtest/gtest.h>

#include "autopilot/ServiceNeeds.h"

namespace busline::test {
namespace {

TEST(ServiceNeeds, FuelFirstThenRestThenRepairAndNothingGivenUpOn) {
    struct Case {
        BusGauges gauges;
        // A set of bits, one for each service to pass over.
        unsigned skipped;
        ServiceKind expected;
    };
    const ServiceThresholds limits;  // fuel below 40, mood below 50, condition below 60
    // Gauges are listed as fuel, condition, mood. In {100, 10, 49} both condition and mood are
    // low, and rest comes before repair.
    const Case cases[] = {
        {{100, 100, 100}, 0, ServiceKind::None},
        {{40, 60, 50}, 0, ServiceKind::None},  // at a limit is not below it
        {{39.9f, 100, 100}, 0, ServiceKind::Fuel},
        {{39.9f, 10, 10}, 0, ServiceKind::Fuel},
        {{100, 10, 49}, 0, ServiceKind::Rest},
        {{100, 59, 100}, 0, ServiceKind::Repair},
        {{10, 10, 10}, Bit(ServiceKind::Fuel), ServiceKind::Rest},
        {{10, 10, 10}, Bit(ServiceKind::Fuel) | Bit(ServiceKind::Rest), ServiceKind::Repair},
        {{10, 10, 10}, Bit(ServiceKind::Fuel) | Bit(ServiceKind::Rest) | Bit(ServiceKind::Repair), ServiceKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeededService(c.gauges, limits, c.skipped), c.expected)
            << c.gauges.fuel << "/" << c.gauges.condition << "/" << c.gauges.mood << " skipping " << c.skipped;
}

}  // namespace
}  // namespace busline::test
