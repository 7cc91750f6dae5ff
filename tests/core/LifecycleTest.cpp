/*
 * Checks when component hooks run as objects are adopted, activated, reparented, messaged and
 * destroyed. Recorder components write each hook into one shared journal, and a test drives the
 * engine frame by frame and compares what was written since it last emptied the journal. Awake and
 * OnEnable run as soon as an active object joins the world, while Start waits for the next frame
 * in which the component is enabled.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "core/Engine.h"

namespace busline::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() : engine({.echoLog = false}) { engine.types().Add<Recorder>("Recorder"); }

    Recorder& Make(const std::string& name, bool active = true) {
        // Built outside the world first, like the scene loader does, so the
        // active flag is in place before the object comes to life.
        auto object = std::make_unique<GameObject>(name);
        object->SetActive(active);
        auto& r = object->AddComponent<Recorder>();
        // The journal must be set before the object is adopted, because adopting an active object
        // runs Awake and OnEnable at once.
        r.journal = &journal;
        std::vector<std::unique_ptr<GameObject>> tree;
        tree.push_back(std::move(object));
        engine.world().Adopt(std::move(tree));
        return r;
    }
    // Hands over the entries and leaves the journal empty, so each expectation sees only what
    // happened since the previous call.
    std::vector<std::string> Take() { return std::exchange(journal.entries, {}); }

    Engine engine;
    Journal journal;
};

using Entries = std::vector<std::string>;

TEST_F(LifecycleTest, ActiveObjectRunsAwakeEnableThenStartBeforeFirstUpdate) {
    Make("a");
    EXPECT_EQ(Take(), (Entries{"a.Awake", "a.OnEnable"}));
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Entries{"a.Start", "a.Update", "a.LateUpdate"}));
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Entries{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    Recorder& r = Make("a", false);
    engine.Tick(kFrame);
    EXPECT_TRUE(Take().empty()) << "nothing runs on an inactive object";
    r.gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Entries{"a.Awake", "a.OnEnable"}));
    r.gameObject().SetActive(false);
    // Start has not run yet, as no frame passed while the object was active. Switching off and on
    // leaves it pending, and it runs once in the tick below.
    r.gameObject().SetActive(true);
    EXPECT_EQ(Take(), (Entries{"a.OnDisable", "a.OnEnable"})) << "Awake runs once; OnEnable each time";
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Entries{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
    Recorder& r = Make("a");
    r.setEnabled(false);
    // Drops the entries from waking and disabling, so that the next check covers only the frame
    // run while disabled.
    Take();
    engine.Tick(kFrame);
    EXPECT_TRUE(Take().empty());
    r.setEnabled(true);
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Entries{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildren) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c");
    // Both objects woke separately as roots; from here on the child's effective state depends on
    // its parent.
    child.transform().SetParent(&parent.transform());
    engine.Tick(kFrame);
    Take();
    parent.gameObject().SetActive(false);
    EXPECT_EQ(Take(), (Entries{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    // The child's own flag is untouched, so only the combined state through the hierarchy reads as
    // inactive.
    EXPECT_TRUE(child.gameObject().activeSelf());
    engine.Tick(kFrame);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    Recorder& r = Make("a");
    Ref<GameObject> ref = &r.gameObject();
    engine.Tick(kFrame);
    Take();
    // The request is made between frames, so the whole next frame still runs on the object: Update
    // and LateUpdate come first, then OnDisable and OnDestroy.
    engine.world().Destroy(r.gameObject());
    EXPECT_TRUE(ref) << "still there until the frame ends";
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Entries{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref) << "a destroyed object reads as absent";
    EXPECT_EQ(engine.world().Find("a"), nullptr);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndComponentDestroyIsSeparate) {
    Recorder& parent = Make("p");
    Recorder& child = Make("c");
    child.transform().SetParent(&parent.transform());
    Ref<Recorder> childRef = &child;
    engine.world().Destroy(parent.gameObject());
    engine.Tick(kFrame);
    EXPECT_FALSE(childRef);

    Recorder& other = Make("o");
    Ref<GameObject> otherObject = &other.gameObject();
    Ref<Recorder> otherRef = &other;
    // Passing the component instead of its object removes just that component, which is why the
    // two references are checked separately.
    engine.world().Destroy(other);
    engine.Tick(kFrame);
    EXPECT_FALSE(otherRef);
    EXPECT_TRUE(otherObject) << "destroying a component keeps its object";
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    public:
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override {
            // Without this guard a new object would be spawned every frame and the second
            // expectation would see extra entries.
            if (spawned) return;
            spawned = true;
            auto object = std::make_unique<GameObject>("late");
            object->AddComponent<Recorder>().journal = journal;
            std::vector<std::unique_ptr<GameObject>> tree;
            tree.push_back(std::move(object));
            world().Adopt(std::move(tree));
        }
    };
    auto& spawner = engine.world().Create("s").AddComponent<Spawner>();
    spawner.journal = &journal;
    engine.Tick(kFrame);
    // Adopting during Update wakes the object within the same frame, but its Start, Update and
    // LateUpdate must all wait for the next one.
    EXPECT_EQ(Take(), (Entries{"late.Awake", "late.OnEnable"}));
    engine.Tick(kFrame);
    EXPECT_EQ(Take(), (Entries{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, MessagesReachEveryComponentWithTheOperation) {
    Recorder& first = Make("a");
    auto& second = first.gameObject().AddComponent<Recorder>();
    second.journal = &journal;
    // Both recorders sit on the same object, so a separate label is needed to tell their entries
    // apart.
    second.label = "second";
    class Deaf : public Component {};
    first.gameObject().AddComponent<Deaf>();
    Take();
    // The result counts the components that handled the message: two recorders answer, while Deaf
    // has no such operation and adds nothing.
    EXPECT_EQ(first.gameObject().SendMessage("Ping"), 2);
    EXPECT_EQ(first.gameObject().SendMessage("Count", 7), 2);
    EXPECT_EQ(first.gameObject().SendMessage("Missing"), 0);
    EXPECT_EQ(Take(), (Entries{"a.Ping", "second.Ping", "a.Count7", "second.Count7"}));
}

TEST_F(LifecycleTest, FindsSkipInactiveObjects) {
    Recorder& a = Make("a");
    a.gameObject().setTag("Player");
    Make("b", false);
    EXPECT_EQ(engine.world().Find("a"), &a.gameObject());
    EXPECT_EQ(engine.world().Find("b"), nullptr);
    EXPECT_EQ(engine.world().FindWithTag("Player"), &a.gameObject());
    EXPECT_EQ(engine.world().FindObjectOfType<Recorder>(), &a);
    EXPECT_EQ(engine.world().FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksAtOnce) {
    Recorder& a = Make("a");
    Ref<Recorder> ref = &a;
    Take();
    engine.world().DestroyImmediate(a.gameObject());
    EXPECT_EQ(Take(), (Entries{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    // No frame ran before the destroy, so Start was still pending; this tick shows that it is
    // dropped with the object.
    engine.Tick(kFrame);
    EXPECT_TRUE(Take().empty());
}

}  // namespace
}  // namespace busline::test
