/*
 * Checks how scene and template files become live objects, and how broken files are refused. Each
 * test gets its own temporary assets directory, writes JSON into it and loads it through a real
 * engine, either at once, at the end of a frame, or step by step over several frames. Tests then
 * look at the world, the active scene name and the log. The rule that runs through the failure
 * cases is that a load that fails leaves the running scene as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestComponents.h"
#include "core/Engine.h"

namespace busline::test {
namespace {

namespace fs = std::filesystem;

// Has one field of each kind the loader is tested with: numbers, text, vector, colour, references
// to objects and components, a list of references and a template name. The initial values differ
// from those the tests write, so a field that was not filled shows up.
class Linked : public Component {
public:
    int count = 3;
    float speed = 1.5f;
    std::string label = "none";
    Vec3 offset{0.0f};
    Color tint;
    Ref<GameObject> other;
    Ref<Recorder> recorder;
    std::vector<Ref<Transform>> points;
    TemplateRef spawn;
    // The names given here are the keys a scene file may use for this component; another key, such
    // as a misspelt one, makes the load fail.
    static void Describe(TypeBuilder<Linked>& t) {
        t.Field("count", &Linked::count)
            .Field("speed", &Linked::speed)
            .Field("label", &Linked::label)
            .Field("offset", &Linked::offset)
            .Field("tint", &Linked::tint)
            .Field("other", &Linked::other)
            .Field("recorder", &Linked::recorder)
            .Field("points", &Linked::points)
            .Field("spawn", &Linked::spawn);
    }
};

class SceneLoadTest : public ::testing::Test {
protected:
    SceneLoadTest() {
        // The process id and the test name keep parallel runs and other tests out of this
        // directory. For a parameterised test the name contains a slash, so the path gains a
        // level, which create_directories builds as needed.
        root = fs::temp_directory_path() / ("busline-scenes-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        // Good.json and Broken.json are listed here but not written; a test that loads one of them
        // must write it first.
        Write("scenes/scenes.json",
              R"({"first": "Good", "scenes": [{"name": "Good", "file": "Good.json", "aliases": ["GOOD"]},
                  {"name": "Other", "file": "Other.json"}, {"name": "Broken", "file": "Broken.json"}]})");
        Write("scenes/Other.json", R"({"objects": [{"name": "other-root"}]})");
        // The root is inactive so that a test can set up an instance before its Awake runs.
        Write("templates/Crate.json",
              R"({"name": "Crate", "active": false, "components": [{"type": "Recorder", "label": "crate"}],
                  "children": [{"id": "lid", "name": "Lid"}]})");
        // The engine is built after the files above are in place, and the component types are
        // registered before a scene that names them is loaded.
        engine = std::make_unique<Engine>(EngineConfig{.assetsDir = root, .echoLog = false});
        engine->types().Add<Recorder>("Recorder");
        engine->types().Add<Linked>("Linked");
    }
    ~SceneLoadTest() override {
        // The engine goes first, so that it is gone before its assets directory is deleted.
        engine.reset();
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the engine reads it. An existing file is replaced, which lets a test rewrite a scene; the
    // folder must already exist.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

    fs::path root;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneLoadTest, FieldsAndReferencesAreFilled) {
    // Object a refers to b and c, which come later in the file, so references can be resolved only
    // once all objects are known.
    Write("scenes/Good.json", R"({"objects": [
        {"id": "a", "name": "A", "tag": "Player", "position": [1, 2, 3],
         "components": [{"type": "Linked", "count": 9, "speed": 2, "label": "x", "offset": [1, 0, 0],
                         "tint": "#FF000080", "other": "b", "recorder": "b", "points": ["b", "c"], "spawn": "Crate"}]},
        {"id": "b", "name": "B", "components": [{"type": "Recorder"}],
         "children": [{"id": "c", "name": "C", "position": [0, 1, 0]}]}]})");
    // Loads by the alias from the scene list; the active scene must still report its real name.
    ASSERT_TRUE(engine->scenes().LoadSceneNow("GOOD"));
    EXPECT_EQ(engine->scenes().activeSceneName(), "Good");
    auto* linked = engine->world().FindObjectOfType<Linked>();
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->count, 9);
    // The file has the whole number 2, which is accepted for a float field; the reverse, 1.5 for
    // an integer, is refused in the broken cases below.
    EXPECT_FLOAT_EQ(linked->speed, 2.0f);
    EXPECT_EQ(linked->label, "x");
    EXPECT_FLOAT_EQ(linked->tint.r, 1.0f);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(linked->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(linked->other.get(), engine->world().Find("B"));
    // The same id b yields the object for one field and its Recorder for another; the type of the
    // field decides.
    EXPECT_EQ(linked->recorder.get(), engine->world().Find("B")->GetComponent<Recorder>());
    ASSERT_EQ(linked->points.size(), 2u);
    // The id c belongs to a nested child, so ids are looked up across the whole file and not just
    // among the roots.
    EXPECT_EQ(linked->points[1]->gameObject().name(), "C");
    EXPECT_EQ(linked->spawn.name, "Crate");
    EXPECT_EQ(linked->gameObject().tag(), "Player");
}

TEST_F(SceneLoadTest, UnsetFieldsKeepConstructorDefaults) {
    Write("scenes/Good.json", R"({"objects": [{"components": [{"type": "Linked"}]}]})");
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Good"));
    auto* linked = engine->world().FindObjectOfType<Linked>();
    EXPECT_EQ(linked->count, 3);
    EXPECT_EQ(linked->label, "none");
}

TEST_F(SceneLoadTest, SingleModeReplacesTheSceneButKeepsPersistentObjects) {
    Write("scenes/Good.json", R"({"objects": [{"name": "first"}, {"name": "kept"}]})");
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Good"));
    engine->world().DontDestroyOnLoad(*engine->world().Find("kept"));
    // This only queues the switch, so the old objects can still be found until the tick below
    // ends. Then first goes, kept stays because it was marked, and other-root arrives.
    ASSERT_TRUE(engine->scenes().LoadScene("Other"));
    EXPECT_NE(engine->world().Find("first"), nullptr) << "a load happens at the end of the frame";
    engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(engine->world().Find("first"), nullptr);
    EXPECT_NE(engine->world().Find("kept"), nullptr);
    EXPECT_NE(engine->world().Find("other-root"), nullptr);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Other");
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressThenActivates) {
    Write("scenes/Good.json", R"({"objects": []})");
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Good"));
    auto op = engine->scenes().LoadSceneAsync("Other");
    std::vector<float> seen;
    // The limit of ten frames makes a load that never finishes fail the test instead of hanging
    // it.
    for (int i = 0; i < 10 && !op->isDone(); ++i) {
        engine->Tick(1.0f / 60.0f);
        seen.push_back(op->progress());
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    // Parsing, building and switching each take a frame of their own, so at least three reports
    // are expected.
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(engine->scenes().activeSceneName(), "Other");
}

// Each report follows a step that was done: parsed, built (held out of the
// world, the running scene untouched), then switched.
TEST_F(SceneLoadTest, AsyncLoadReportsEachRealStepAndSwitchesOnlyAtTheEnd) {
    Write("scenes/Good.json", R"({"objects": [{"name": "survivor"}]})");
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Good"));
    auto op = engine->scenes().LoadSceneAsync("Other");
    const float expected[] = {AsyncOperation::kParsed, AsyncOperation::kBuilt};
    // One tick completes one step: the first reaches kParsed, the second kBuilt. Exact comparison
    // works because progress is expected to be the constant itself.
    for (const float progress : expected) {
        engine->Tick(1.0f / 60.0f);
        EXPECT_EQ(op->progress(), progress);
        EXPECT_FALSE(op->isDone());
        EXPECT_NE(engine->world().Find("survivor"), nullptr) << "the running scene stays until the switch";
        EXPECT_EQ(engine->world().Find("other-root"), nullptr) << "built objects join the world only at the switch";
    }
    // By now the scene is built, so only the switch is left to hold back. The next tick must
    // change nothing, and setting the flag again lets the following tick finish.
    op->allowSceneActivation = false;
    engine->Tick(1.0f / 60.0f);
    EXPECT_EQ(op->progress(), AsyncOperation::kBuilt) << "held before the switch";
    op->allowSceneActivation = true;
    engine->Tick(1.0f / 60.0f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine->world().Find("survivor"), nullptr);
    EXPECT_NE(engine->world().Find("other-root"), nullptr);
}

TEST_F(SceneLoadTest, AnAsyncLoadOfABrokenSceneFailsNamingItAndKeepsTheRunningOne) {
    Write("scenes/Good.json", R"({"objects": [{"name": "survivor"}]})");
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Good"));
    // The two cases fail at different steps: the first cannot be parsed, while the second is valid
    // JSON that names an unregistered component type.
    const std::pair<const char*, const char*> broken[] = {
        {"not json", "{\"objects\": ["},
        {"a bad object", R"({"objects": [{"name": "x", "components": [{"type": "NoSuchType"}]}]})"},
    };
    for (const auto& [label, json] : broken) {
        Write("scenes/Broken.json", json);
        auto op = engine->scenes().LoadSceneAsync("Broken");
        for (int i = 0; i < 10 && !op->isDone(); ++i) engine->Tick(1.0f / 60.0f);
        ASSERT_TRUE(op->isDone()) << label;
        EXPECT_TRUE(op->failed()) << label;
        // A failed load is done but never reaches 1, so code that waits for full progress alone
        // would not notice the end; isDone must be checked as well.
        EXPECT_LT(op->progress(), 1.0f) << label;
        EXPECT_TRUE(engine->log().Contains("cannot load scene \"Broken\"")) << label;
        EXPECT_EQ(engine->scenes().activeSceneName(), "Good") << label;
        EXPECT_NE(engine->world().Find("survivor"), nullptr) << label;
    }
}

TEST_F(SceneLoadTest, TemplatesInstantiateAsIndependentActiveCopies) {
    Write("scenes/Good.json", R"({"objects": []})");
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Good"));
    test::Journal journal;
    GameObject* a = engine->scenes().Instantiate(TemplateRef{"Crate"}, {1, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->activeSelf()) << "the template's root is authored inactive";
    // The copy is still asleep here. Setting the journal before activation is what lets Awake and
    // OnEnable be recorded.
    a->GetComponent<Recorder>()->journal = &journal;
    a->SetActive(true);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"crate.Awake", "crate.OnEnable"}));
    GameObject* b = engine->scenes().Instantiate(TemplateRef{"Crate"});
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Children are copied too: each instance must have a Lid of its own.
    EXPECT_NE(a->transform().Find("Lid"), b->transform().Find("Lid"));
    EXPECT_EQ(engine->scenes().Instantiate(TemplateRef{"Missing"}), nullptr);
    EXPECT_TRUE(engine->log().Contains("cannot instantiate template \"Missing\""));
}

// The label also becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in the list.
struct BrokenCase {
    const char* label;
    std::string json;
    const char* expected;  // fragment of the error line
};

class BrokenSceneTest : public SceneLoadTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, IsRefusedWithFileAndPathAndKeepsTheRunningScene) {
    Write("scenes/Good.json", R"({"objects": [{"name": "survivor"}]})");
    ASSERT_TRUE(engine->scenes().LoadSceneNow("Good"));
    Write("scenes/Broken.json", GetParam().json);
    EXPECT_FALSE(engine->scenes().LoadSceneNow("Broken"));
    const auto& lines = engine->log().lines();
    ASSERT_FALSE(lines.empty());
    // Takes the last line in the log, so the refusal must be the final thing logged by the failed
    // load.
    const std::string& error = lines.back().text;
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_NE(engine->world().Find("survivor"), nullptr);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Good");
}

// Expected paths lead to the faulty value with indexes from zero: /objects/1/components/0/points/1
// is the second entry of points on the second object. The misspelt keys cuont and nmae are
// deliberate, as unknown keys must be refused, not ignored. Size limits depend on the target:
// 1e999 already fails in parsing, whereas 1e39 parses as a double but exceeds the float maximum of
// about 3.4e38. The twenty-digit integer is beyond 64 bits. Template names of 300 characters must
// be reported like other names without a template.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"malformed", R"({"objects": [)", "malformed JSON"},
        BrokenCase{"not_object", R"([1, 2])", "a scene file must be a JSON object"},
        BrokenCase{"unknown_component", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                   "/objects/0/components/0/type: unknown component type \"Nope\""},
        BrokenCase{"unknown_field", R"({"objects": [{"components": [{"type": "Linked", "cuont": 1}]}]})",
                   "/objects/0/components/0/cuont: Linked has no field \"cuont\""},
        BrokenCase{"wrong_type", R"({"objects": [{"components": [{"type": "Linked", "count": "three"}]}]})",
                   "/objects/0/components/0/count: expected an integer, found string"},
        BrokenCase{"float_for_int", R"({"objects": [{"components": [{"type": "Linked", "count": 1.5}]}]})",
                   "/count: expected an integer"},
        BrokenCase{"dangling_ref", R"({"objects": [{"components": [{"type": "Linked", "other": "ghost"}]}]})",
                   "/objects/0/components/0/other: no object with id \"ghost\""},
        BrokenCase{"missing_component_on_ref", R"({"objects": [{"id": "x", "components": [{"type": "Linked", "recorder": "x"}]}]})",
                   "has no component of the referenced type"},
        BrokenCase{"bad_array_entry",
                   R"({"objects": [{"id": "x"}, {"components": [{"type": "Linked", "points": ["x", 4]}]}]})",
                   "/objects/1/components/0/points/1: expected an object id"},
        BrokenCase{"bad_vector", R"({"objects": [{"position": [1, 2]}]})", "/objects/0/position: expected a 3D vector"},
        BrokenCase{"unknown_object_key", R"({"objects": [{"nmae": "x"}]})", "/objects/0/nmae: unknown object key"},
        BrokenCase{"duplicate_id", R"({"objects": [{"id": "x"}, {"id": "x"}]})", "duplicate id \"x\""},
        BrokenCase{"missing_template", R"({"objects": [{"template": "Ghost"}]})", "no template named \"Ghost\""},
        BrokenCase{"bad_template_field", R"({"objects": [{"components": [{"type": "Linked", "spawn": "Ghost"}]}]})",
                   "/spawn: no template named \"Ghost\""},
        BrokenCase{"too_deep", "{\"objects\": [{\"children\": [" + std::string(200, '[') + std::string(200, ']') + "]}]}",
                   "nesting deeper than"},
        BrokenCase{"bad_colour", R"({"objects": [{"components": [{"type": "Linked", "tint": "red"}]}]})",
                   "/tint: a colour string must look like"},
        // Numbers that do not fit: a double cannot hold 1e999, a float not 1e300.
        BrokenCase{"number_beyond_double", R"({"objects": [{"components": [{"type": "Linked", "speed": 1e999}]}]})",
                   "malformed JSON"},
        BrokenCase{"float_overflow", R"({"objects": [{"components": [{"type": "Linked", "speed": -1e300}]}]})",
                   "/objects/0/components/0/speed: a number out of range"},
        BrokenCase{"vector_overflow", R"({"objects": [{"position": [0, 1e39, 0]}]})",
                   "/objects/0/position: a number for element 1 of a 3D vector out of range"},
        BrokenCase{"colour_overflow", R"({"objects": [{"components": [{"type": "Linked", "tint": [1, 1, 1e40]}]}]})",
                   "/tint: a number for colour channel 2 out of range"},
        BrokenCase{"int_overflow", R"({"objects": [{"components": [{"type": "Linked", "count": 99999999999999999999}]}]})",
                   "/count: expected an integer"},
        BrokenCase{"long_template_name",
                   R"({"objects": [{"components": [{"type": "Linked", "spawn": ")" + std::string(300, 'x') + R"("}]}]})",
                   "/spawn: no template named"},
        BrokenCase{"long_template_object", R"({"objects": [{"template": ")" + std::string(300, 'x') + R"("}]})",
                   "no template named"}),
    [](const auto& info) { return std::string(info.param.label); });

// A scene file whose name the file system refuses is an error naming it, not an exception.
TEST_F(SceneLoadTest, AFileNameTooLongForTheFileSystemIsALoadError) {
    // Common file systems allow 255 bytes for one name, so 300 characters cannot be opened.
    const std::string name(300, 'n');
    Write("scenes/scenes.json", R"({"first": "Long", "scenes": [{"name": "Long", "file": ")" + name + R"(.json"}]})");
    // The scene list has just been rewritten, so a new engine is made to work from it. No
    // component types are registered, since no scene gets as far as needing them.
    engine = std::make_unique<Engine>(EngineConfig{.assetsDir = root, .echoLog = false});
    EXPECT_FALSE(engine->scenes().LoadSceneNow("Long"));
    EXPECT_TRUE(engine->log().Contains(name + ".json: cannot open file")) << engine->log().lines().back().text;
    // The two queries treat the same bad name differently: an existence check answers false, while
    // asking for the document throws a LoadError.
    EXPECT_FALSE(engine->assets().Exists("templates/" + name + ".json"));
    EXPECT_THROW(engine->assets().Document("settings/" + name + ".json"), LoadError);
}

TEST_F(SceneLoadTest, ATemplateWithANumberBeyondADoubleIsNotInstantiated) {
    Write("templates/Huge.json", R"({"name": "Huge", "position": [0, 1e999, 0]})");
    // The bad number makes the whole template unreadable, so the caller gets null and the reason
    // is in the log.
    EXPECT_EQ(engine->scenes().Instantiate(TemplateRef{"Huge"}), nullptr);
    EXPECT_TRUE(engine->log().Contains("templates/Huge.json: malformed JSON: number overflow")) << engine->log().lines().back().text;
}

TEST_F(SceneLoadTest, UnknownSceneNameIsAnErrorNotACrash) {
    EXPECT_FALSE(engine->scenes().LoadScene("Nowhere"));
    EXPECT_TRUE(engine->log().Contains("no scene named \"Nowhere\""));
    // Even a refused request returns an operation, already done and failed, so a caller can poll
    // it like one that started.
    auto op = engine->scenes().LoadSceneAsync("");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
}

}  // namespace
}  // namespace busline::test
