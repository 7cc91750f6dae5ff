/*
 * Lifecycle callbacks and the two operations registered in Describe all funnel through Note into a
 * Journal that the recorder points to but does not own. Recorders that share one journal therefore
 * leave a single list in which the order of calls across objects can be compared.
 */
#pragma once
// Small components that record what the engine does to them.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/TypeRegistry.h"

namespace busline::test {

struct Journal {
    std::vector<std::string> entries;
    void Add(const std::string& who, const std::string& what) { entries.push_back(who + "." + what); }
};

class Recorder : public Component {
public:
    Journal* journal = nullptr;
    std::string label;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { Note("Ping"); }
    void Count(int n) { Note("Count" + std::to_string(n)); }
    static void Describe(TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label).Op("Ping", &Recorder::Ping).Op("Count", &Recorder::Count);
    }

private:
    // Without a journal nothing is recorded, so the pointer must be set before the first callback
    // that matters. An empty label falls back to the object's name: on an unlabelled object called
    // bus, Count(3) records "bus.Count3".
    void Note(const std::string& what) {
        if (journal) journal->Add(label.empty() ? gameObject().name() : label, what);
    }
};

}  // namespace busline::test
