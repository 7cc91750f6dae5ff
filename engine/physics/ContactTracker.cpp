/*
 * Merges each step's contact samples into one event per collider pair by comparing them with the
 * pairs of the step before. Add collects samples in pending_, Finish sorts and reduces them, walks
 * them against touching_ and then makes them the new touching_. PartnersOf reads touching_, so it
 * reflects the last Finish and not samples added since.
 */
#include "physics/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace busline {
namespace {

bool KeyLess(const ContactSample& l, const ContactSample& r) {
    return std::pair(l.a, l.b) < std::pair(r.a, r.b);
}

bool SameKey(const ContactSample& l, const ContactSample& r) { return l.a == r.a && l.b == r.b; }

ContactEvent MakeEvent(ContactKind kind, const ContactSample& s) {
    return ContactEvent{kind, s.trigger, s.a, s.b, s.bodyA, s.bodyB, s.relativeVelocity, s.point, s.normal};
}

}  // namespace

void ContactTracker::Add(const ContactSample& sample) {
    ContactSample s = sample;
    // Both vectors are directed between a and b, so they flip with the swap; (7, 3) and (3, 7)
    // then share one key.
    if (s.b < s.a) {
        std::swap(s.a, s.b);
        std::swap(s.bodyA, s.bodyB);
        s.normal = -s.normal;
        s.relativeVelocity = -s.relativeVelocity;
    }
    pending_.push_back(s);
}

std::vector<ContactEvent> ContactTracker::Finish() {
    // Deepest sample first within a pair, then keep only that one.
    std::sort(pending_.begin(), pending_.end(), [](const ContactSample& l, const ContactSample& r) {
        if (!SameKey(l, r)) return KeyLess(l, r);
        // -0.02 sorts before -0.01, so unique, which keeps the first of equals, keeps the deeper.
        return l.separation < r.separation;
    });
    pending_.erase(std::unique(pending_.begin(), pending_.end(), SameKey), pending_.end());

    std::vector<ContactEvent> events;
    events.reserve(pending_.size() + touching_.size());
    auto now = pending_.begin();
    auto before = touching_.begin();
    while (now != pending_.end() || before != touching_.end()) {
        // Merge of two sorted lists: before (1,2),(3,4) and now (1,2),(5,6) give Stay, Exit,
        // Enter.
        if (before == touching_.end() || (now != pending_.end() && KeyLess(*now, *before))) {
            events.push_back(MakeEvent(ContactKind::Enter, *now++));
        } else if (now == pending_.end() || KeyLess(*before, *now)) {
            events.push_back(MakeEvent(ContactKind::Exit, *before++));
        } else {
            events.push_back(MakeEvent(ContactKind::Stay, *now++));
            ++before;
        }
    }
    touching_.swap(pending_);
    pending_.clear();
    return events;
}

std::vector<BodyId> ContactTracker::PartnersOf(BodyId body) const {
    std::vector<BodyId> partners;
    for (const ContactSample& s : touching_) {
        if (s.bodyA == body) partners.push_back(s.bodyB);
        if (s.bodyB == body) partners.push_back(s.bodyA);
    }
    std::sort(partners.begin(), partners.end());
    partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    return partners;
}

}  // namespace busline
