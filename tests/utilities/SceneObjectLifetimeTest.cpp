/*
 * Steps a running engine frame by frame and checks how small scene components change the objects
 * they sit on or point at. A test creates objects through the fixture, sets the component's public
 * fields, then calls Step so that the component's frame work runs before the expectations. The
 * engine belongs to the fixture, and gtest builds a new fixture for each test, so objects and log
 * lines do not carry over. Objects that may vanish are watched through a Ref taken beforehand,
 * which converts to false once the object is gone.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <unistd.h>

#include "UtilityFixture.h"
#include "frame/DeactiveSceneObject.h"
#include "frame/EnableWhenAllEnable.h"
#include "frame/HideSceneObject.h"
#include "frame/ImageAlphaHitThreshold.h"
#include "frame/PersistentSingleton.h"
#include "frame/destroyAfter.h"
#include "ui/Image.h"

namespace busline::test {
namespace {

// --- Hiding by binding -------------------------------------------------------

struct HideCase {
    const char* name;
    // Adding goes through a callback because the component type is a template argument; this lets
    // one test body serve different component types.
    std::function<void(GameObject&)> add;
    const char* operation;
};

class HideByBinding : public UtilityTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(HideByBinding, OperationHidesOwnObjectAndItsChildren) {
    GameObject& panel = Create("Panel");
    GameObject& child = Create("Child", &panel.transform());
    GetParam().add(panel);
    // One whole frame passes before the message is sent, so the component is already running when
    // the operation arrives.
    Step();
    // Bindings reach the component by operation name, as a button does.
    EXPECT_EQ(panel.SendMessage(GetParam().operation), 1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag stays on: it is hidden only through its parent, so showing the panel
    // again would bring it back.
    EXPECT_TRUE(child.activeSelf());
}

// The last argument builds the test names from the name field, so each name must be unique and
// hold only letters, digits or underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Components, HideByBinding,
                         ::testing::Values(HideCase{"Deactive", [](GameObject& o) { o.AddComponent<DeactiveSceneObject>(); }, "Deactivate"},
                                           HideCase{"Hide", [](GameObject& o) { o.AddComponent<HideSceneObject>(); }, "HideObject"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- destroyAfter ------------------------------------------------------------

struct LifetimeCase {
    float destroyTime;
    float frameDelta;
    float timeScale;
    int framesAlive;  // the object is gone at the end of this frame
    // The cases have no name generator, so gtest identifies them by index and prints them through
    // this operator when one fails.
    friend std::ostream& operator<<(std::ostream& os, const LifetimeCase& c) {
        return os << "destroyTime " << c.destroyTime << ", frames of " << c.frameDelta << " s at scale " << c.timeScale;
    }
};

class DestroyAfterTiming : public UtilityTest, public ::testing::WithParamInterface<LifetimeCase> {};

// Pins the exact frame of removal from both sides: alive after framesAlive - 1 frames, gone after
// one more. With destroyTime 0.6 and frames of 0.125 s, four frames add up to 0.5 and the object
// stays, while the fifth reaches 0.625 and removes it. At scale 0.5 each frame adds only 0.0625,
// so 0.5 takes eight frames.
TEST_P(DestroyAfterTiming, ObjectGoesOnceItsTimeIsUp) {
    const LifetimeCase& c = GetParam();
    engine.clock().setTimeScale(c.timeScale);
    GameObject& spark = Create("Spark");
    spark.AddComponent<destroyAfter>().destroyTime = c.destroyTime;
    Ref<GameObject> ref(spark);
    // When framesAlive is 1 this steps zero frames, and the next check only confirms that the
    // object exists right after creation.
    Step(c.framesAlive - 1, c.frameDelta);
    ASSERT_TRUE(ref) << "destroyed too early";
    Step(1, c.frameDelta);
    EXPECT_FALSE(ref) << "still alive after its time";
}

// Deltas are exact in binary, so the boundary (timer equal to destroyTime) is hit exactly.
INSTANTIATE_TEST_SUITE_P(Cases, DestroyAfterTiming,
                         ::testing::Values(LifetimeCase{0.5f, 0.125f, 1.0f, 4},    // equal counts as up
                                           LifetimeCase{0.6f, 0.125f, 1.0f, 5},    // first frame past it
                                           LifetimeCase{0.0f, kFrame, 1.0f, 1},   // zero: first frame
                                           LifetimeCase{5.0f, 0.125f, 1.0f, 40},   // the default
                                           LifetimeCase{0.5f, 0.125f, 0.5f, 8}));  // game time, not wall time

// The component is built without an object or engine, so this reads the field's initial value
// alone. The five-second timing case sets its value explicitly and would not notice a changed
// default.
TEST_F(UtilityTest, DestroyAfterDefaultsToFiveSeconds) { EXPECT_FLOAT_EQ(destroyAfter{}.destroyTime, 5.0f); }

// --- EnableWhenAllEnable ---------------------------------------------------

class EnableWhenAllEnableTest : public UtilityTest {
protected:
    // The target starts hidden, so finding it active later proves the watcher acted. The empty
    // second entry in ToEnable makes every test on this fixture also cover skipping a target that
    // is not there.
    EnableWhenAllEnableTest() {
        target = &Create("Target");
        target->SetActive(false);
        watcherObject = &Create("Watcher");
        watcher = &watcherObject->AddComponent<EnableWhenAllEnable>();
        watcher->ToEnable = {Ref<GameObject>(target), Ref<GameObject>()};
    }
    // These point to objects held by the engine's world. Once the watcher destroys itself,
    // watcherObject and watcher dangle, so tests that expect this take a Ref first and look only
    // at that.
    GameObject* target = nullptr;
    GameObject* watcherObject = nullptr;
    EnableWhenAllEnable* watcher = nullptr;
};

struct EmptyChecksCase {
    const char* name;
    // Number of empty references placed in ToCheck; zero leaves the list itself empty.
    int nullEntries;
    bool withDestroyedEntry;
    bool selfDestruct;
};

// A list without a live object in it counts as fulfilled, whether it is empty, holds only empty
// references or refers to something already destroyed.
class EnableWithNothingToCheck : public EnableWhenAllEnableTest, public ::testing::WithParamInterface<EmptyChecksCase> {};

TEST_P(EnableWithNothingToCheck, EnablesOnFirstFrame) {
    const EmptyChecksCase& c = GetParam();
    watcher->ToCheck.assign(static_cast<std::size_t>(c.nullEntries), Ref<GameObject>());
    if (c.withDestroyedEntry) {
        GameObject& gone = Create("Gone");
        watcher->ToCheck.emplace_back(gone);
        // Destroyed at once rather than at the frame's end, so the entry already refers to a
        // missing object when the watcher first looks.
        engine.world().DestroyImmediate(gone);
    }
    watcher->SelfDestructAfter = c.selfDestruct;
    Ref<GameObject> watcherRef(watcherObject);
    Step();
    EXPECT_TRUE(target->activeSelf());
    // With selfDestruct the watcher must be gone by the end of the same frame in which it enabled
    // the target; without it, it must remain.
    EXPECT_EQ(static_cast<bool>(watcherRef), !c.selfDestruct);
}

INSTANTIATE_TEST_SUITE_P(Lists, EnableWithNothingToCheck,
                         ::testing::Values(EmptyChecksCase{"EmptyList", 0, false, false}, EmptyChecksCase{"EmptyListSelfDestruct", 0, false, true},
                                           EmptyChecksCase{"AllEntriesEmpty", 3, false, false},
                                           EmptyChecksCase{"AllEntriesEmptySelfDestruct", 3, false, true},
                                           EmptyChecksCase{"DestroyedEntry", 1, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One hidden entry is enough to hold the watcher back, and being shown means active in the
// hierarchy, not just the object's own flag.
TEST_F(EnableWhenAllEnableTest, WaitsUntilEveryCheckedObjectIsShown) {
    GameObject& shown = Create("Shown");
    GameObject& parent = Create("Parent");
    GameObject& child = Create("Child", &parent.transform());
    parent.SetActive(false);  // the child is active itself but not shown
    // The empty entry between the two real ones must be passed over; if it counted as hidden,
    // showing the parent could never complete the list.
    watcher->ToCheck = {Ref<GameObject>(shown), Ref<GameObject>(), Ref<GameObject>(child)};
    watcher->SelfDestructAfter = true;
    Ref<GameObject> watcherRef(watcherObject);
    // Several frames, to show that the watcher goes on waiting and neither enables the target nor
    // removes itself while the child is hidden.
    Step(5);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_TRUE(watcherRef);

    parent.SetActive(true);
    Step();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_FALSE(watcherRef);
}

// ToCheck is left empty, so the condition holds in each frame and the watcher overrides whoever
// hides the target in between.
TEST_F(EnableWhenAllEnableTest, WithoutSelfDestructKeepsEnablingEveryFrame) {
    Step();
    ASSERT_TRUE(target->activeSelf());
    target->SetActive(false);
    Step();
    EXPECT_TRUE(target->activeSelf());
    EXPECT_TRUE(watcherObject->alive());
}

// Shows an object during its Update, like a panel opened by gameplay code.
class ShowInUpdate : public Component {
public:
    // May stay empty or outlive its object; Update tests it first and then does nothing.
    Ref<GameObject> toShow;
    void Update() override {
        if (toShow) toShow->SetActive(true);
    }
};

TEST_F(EnableWhenAllEnableTest, SeesObjectsShownByThisFramesUpdates) {
    GameObject& checked = Create("Checked");
    checked.SetActive(false);
    watcher->ToCheck = {Ref<GameObject>(checked)};
    // Created after the watcher, so it updates after it in the frame.
    Create("Opener").AddComponent<ShowInUpdate>().toShow = checked;
    // A single frame has to be enough. A watcher that looked during its own Update would run
    // before the opener, still find the object hidden and need a second frame, so the check has to
    // come after the Updates.
    Step();
    EXPECT_TRUE(target->activeSelf());
}

// --- PersistentSingleton -------------------------------------------------------

namespace fs = std::filesystem;

// Gives the engine a temporary asset folder with two scenes, each holding one singleton and one
// ordinary object, so a load shows which of them stays and which goes.
class PersistentSingletonScenes : public UtilityTest {
protected:
    // Static because it runs as an argument to the base constructor, before any part of this
    // fixture exists.
    static fs::path MakeAssets() {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        const fs::path root = fs::temp_directory_path() / ("busline-utilities-" + std::to_string(::getpid()) + "-" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        // The stream is a temporary that closes at the end of the statement, so each file is
        // complete on disk before the engine reads it.
        const auto write = [&root](const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; };
        write("scenes/scenes.json",
              R"({"first": "First", "scenes": [{"name": "First", "file": "First.json"}, {"name": "Second", "file": "Second.json"}]})");
        write("scenes/First.json",
              R"({"objects": [{"name": "KeeperFirst", "components": [{"type": "PersistentSingleton"}]}, {"name": "FirstOnly"}]})");
        write("scenes/Second.json",
              R"({"objects": [{"name": "KeeperSecond", "components": [{"type": "PersistentSingleton"}]}, {"name": "SecondOnly"}]})");
        return root;
    }
    PersistentSingletonScenes() : UtilityTest(1, MakeAssets()) {}
    // The base class and its engine are still alive here, so the folder can be asked from the
    // engine instead of being stored a second time.
    ~PersistentSingletonScenes() override { fs::remove_all(engine.assets().root()); }

    std::vector<std::string> SingletonObjects() {
        std::vector<std::string> names;
        for (auto* s : engine.world().FindObjectsOfType<PersistentSingleton>(true)) names.push_back(s->gameObject().name());
        return names;
    }
};

TEST_F(PersistentSingletonScenes, FirstOneSurvivesLoadsAndLaterCopiesRemoveThemselves) {
    ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
    Step();
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Second"));
    // The copy asked for its own removal at creation; it takes effect at the frame's end.
    EXPECT_TRUE(engine.world().Find("KeeperSecond")->destroyPending());
    Step();
    // KeeperFirst came with the first scene yet outlives the load of the second, while FirstOnly
    // from the same scene is gone.
    EXPECT_EQ(SingletonObjects(), std::vector<std::string>{"KeeperFirst"});
    EXPECT_EQ(engine.world().Find("KeeperSecond"), nullptr);
    EXPECT_NE(engine.world().Find("SecondOnly"), nullptr);
    EXPECT_EQ(engine.world().Find("FirstOnly"), nullptr);

    // Loading the first scene again brings another object called KeeperFirst. One name left in the
    // list shows that the copy went, and the single log line shows that no later one took over as
    // the first.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("First"));
    Step();
    EXPECT_EQ(SingletonObjects(), std::vector<std::string>{"KeeperFirst"});
    EXPECT_EQ(&PersistentSingleton::Instance().gameObject(), engine.world().Find("KeeperFirst"));
    EXPECT_EQ(LogCount("This Will Get Called One Time Only, No Matter What Happens"), 1);
}

TEST_F(UtilityTest, SingletonInstanceIsMadeOnDemandOnce) {
    PersistentSingleton& made = PersistentSingleton::Instance();
    EXPECT_EQ(made.gameObject().name(), "PersistentSingleton");
    EXPECT_TRUE(made.isInstance());
    // Compares addresses, so a second object with equal contents would not pass.
    EXPECT_EQ(&PersistentSingleton::Instance(), &made);
    Step();
    engine.world().DestroySceneObjects();  // what a scene load does
    EXPECT_EQ(&PersistentSingleton::Instance(), &made);
    EXPECT_EQ(engine.world().FindObjectsOfType<PersistentSingleton>().size(), 1u);
    EXPECT_EQ(LogCount(PersistentSingleton::kFirstCreationLine), 1);
}

TEST_F(UtilityTest, SingletonInstanceFindsAnInactiveOneInTheScene) {
    GameObject& holder = Create("Holder");
    holder.SetActive(false);
    PersistentSingleton& placed = holder.AddComponent<PersistentSingleton>();
    EXPECT_EQ(&PersistentSingleton::Instance(), &placed);
    // An instance made on demand would carry this name, so finding none proves that the hidden one
    // was used and nothing was created.
    EXPECT_EQ(engine.world().Find("PersistentSingleton"), nullptr);
    // Once shown it wakes up as the instance.
    holder.SetActive(true);
    EXPECT_TRUE(placed.isInstance());
    EXPECT_EQ(LogCount(PersistentSingleton::kFirstCreationLine), 1);
}

// --- ImageAlphaHitThreshold ----------------------------------------------------

TEST_F(UtilityTest, ImageTakesTouchesOnlyWhereHalfOpaque) {
    GameObject& button = Create("RoundButton");
    Image& image = button.AddComponent<Image>();
    auto& threshold = button.AddComponent<ImageAlphaHitThreshold>();
    threshold.MinimumThreshold = 0.9f;  // authored but not read
    // Adding the component changes nothing yet; the threshold reaches the image during the first
    // frame.
    EXPECT_FLOAT_EQ(image.alphaHitTestMinimumThreshold, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(image.alphaHitTestMinimumThreshold, 0.5f);
}

// A missing Image is reported in the log with the object's name, and the engine keeps ticking.
TEST_F(UtilityTest, AlphaThresholdWithoutImageSaysWhere) {
    Create("Bare").AddComponent<ImageAlphaHitThreshold>();
    Step(2);
    EXPECT_TRUE(engine.log().Contains("ImageAlphaHitThreshold on \"Bare\" has no Image"));
}

}  // namespace
}  // namespace busline::test
