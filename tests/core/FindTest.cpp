/*
 * Checks the world's lookups by component type and by tag through an engine that each test builds
 * afresh. Objects are created, retagged, deactivated or destroyed, and helpers turn each lookup's
 * result into a list of names, so one comparison covers both membership and order. Results must
 * follow the creation order of objects, whatever order components or tags were added in.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"

namespace busline {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Vehicle : public Component {};
class Bus : public Vehicle {};
class Tram : public Vehicle {};
class Sign : public Component {};

class FindTest : public ::testing::Test {
protected:
    FindTest() : engine({.echoLog = false}) {}

    GameObject& Make(const std::string& name, const std::string& tag = "Untagged") {
        GameObject& o = engine.world().Create(name);
        o.setTag(tag);
        return o;
    }
    // Gives one name per matching component, not per object, so an object with two matches is
    // listed twice.
    template <class T>
    std::vector<std::string> NamesOf(bool includeInactive = false) {
        std::vector<std::string> names;
        for (T* t : engine.world().FindObjectsOfType<T>(includeInactive)) names.push_back(t->gameObject().name());
        return names;
    }
    std::vector<std::string> Tagged(const std::string& tag) {
        std::vector<std::string> names;
        for (GameObject* o : engine.world().FindGameObjectsWithTag(tag)) names.push_back(o->name());
        return names;
    }

    Engine engine;
};

using Names = std::vector<std::string>;

TEST_F(FindTest, BaseTypeFindsEveryDerivedClassInCreationOrder) {
    // Asked before anything of the kind exists: the answer still grows with the world.
    EXPECT_EQ(engine.world().FindObjectOfType<Vehicle>(), nullptr);
    GameObject& a = Make("a");
    a.AddComponent<Tram>();
    Make("b").AddComponent<Bus>();
    Make("c").AddComponent<Sign>();
    // Added later to the oldest object: still found first, as the scan found it.
    a.AddComponent<Bus>();

    // Object a appears twice because its Tram and its Bus are both vehicles. Its Bus was added
    // after b's, yet comes first, since the order is that of the objects.
    EXPECT_EQ(NamesOf<Vehicle>(), (Names{"a", "a", "b"}));
    EXPECT_EQ(NamesOf<Bus>(), (Names{"a", "b"}));
    EXPECT_EQ(NamesOf<Sign>(), (Names{"c"}));
    EXPECT_EQ(engine.world().FindObjectOfType<Vehicle>(), a.GetComponent<Tram>());

    // This object gets its component before it joins the world, so adopting it must make existing
    // components findable too.
    auto tree = std::vector<std::unique_ptr<GameObject>>{};
    tree.push_back(std::make_unique<GameObject>("d"));
    tree.back()->AddComponent<Tram>();
    engine.world().Adopt(std::move(tree));
    EXPECT_EQ(NamesOf<Tram>(), (Names{"a", "d"}));
}

TEST_F(FindTest, InactiveAndDestroyedAreLeftOut) {
    GameObject& parent = Make("parent");
    GameObject& child = engine.world().Create("child", &parent.transform());
    child.AddComponent<Bus>();
    Make("other").AddComponent<Bus>();
    // The child's own flag stays set; only its parent hides it from the default search.
    parent.SetActive(false);
    EXPECT_EQ(NamesOf<Bus>(), (Names{"other"}));
    EXPECT_EQ(NamesOf<Bus>(true), (Names{"child", "other"}));

    // Only the component is destroyed here; the object named other stays in the world without a
    // Bus.
    engine.world().Destroy(*engine.world().Find("other")->GetComponent<Bus>());
    EXPECT_EQ(NamesOf<Bus>(true), (Names{"child", "other"})) << "a destroy takes effect at the end of the frame";
    engine.Tick(kFrame);
    EXPECT_EQ(NamesOf<Bus>(true), (Names{"child"}));
    engine.world().DestroyImmediate(parent);
    EXPECT_TRUE(NamesOf<Bus>(true).empty());
    engine.Tick(kFrame);

    // First asked about vehicles when no bus is left to tell what a bus is:
    // the next bus still counts.
    EXPECT_EQ(engine.world().FindObjectOfType<Vehicle>(true), nullptr);
    Make("late").AddComponent<Bus>();
    EXPECT_EQ(NamesOf<Vehicle>(), (Names{"late"}));
}

TEST_F(FindTest, TagsFollowRetaggingInCreationOrder) {
    GameObject& a = Make("a");
    Make("b", "Player");
    GameObject& c = Make("c", "Door");
    Make("d");
    // Object a takes the tag after b already has it, but must still be listed first, being older.
    a.setTag("Player");
    EXPECT_EQ(Tagged("Player"), (Names{"a", "b"}));
    EXPECT_EQ(engine.world().FindWithTag("Player"), &a);

    c.setTag("Player");
    a.setTag("Untagged");
    EXPECT_EQ(Tagged("Player"), (Names{"b", "c"}));
    EXPECT_TRUE(Tagged("Door").empty());
    EXPECT_EQ(Tagged("Untagged"), (Names{"a", "d"}));
    EXPECT_EQ(engine.world().FindWithTag("Untagged"), &a);

    c.SetActive(false);
    EXPECT_EQ(Tagged("Player"), (Names{"b"}));
    engine.world().Destroy(*engine.world().Find("b"));
    engine.Tick(kFrame);
    // Nothing is left to find: b is destroyed, and c still has the tag but is inactive.
    EXPECT_EQ(engine.world().FindWithTag("Player"), nullptr);
}

}  // namespace
}  // namespace busline
