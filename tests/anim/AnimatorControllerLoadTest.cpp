/*
 * Checks that a faulty animator document is refused with an error naming the file, the place and
 * the problem, and that the shipped documents load. Faulty controllers come from a table: each row
 * is written to a scratch folder, loaded through LoadFailure, and the message is searched for the
 * expected fragments. The remaining tests cover a missing file, sharing within one database, the
 * parameters of the shipped controllers, and a faulty clip.
 */
#include "AnimTestSupport.h"
#include "anim/AnimationClip.h"
#include "anim/AnimatorController.h"

namespace busline::test {
namespace {

// Returns the error text, or an empty string when the controller loads. The database is new on
// each call, so nothing loaded earlier can answer. Only LoadError is caught: another kind of
// exception escapes and fails the test.
std::string LoadFailure(const TempAssets& assets, const std::string& name) {
    AssetDatabase db(assets.root());
    try {
        AnimatorController::LoadAsset(db, name);
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits or underscores.
struct BrokenCase {
    const char* name;
    const char* document;
    const char* where;    // "<path>: " as the message shows it
    const char* message;  // fragment of what is wrong
};

class BrokenController : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenController, ErrorNamesFileAndPath) {
    TempAssets assets;
    assets.Write("animators/Broken.json", GetParam().document);
    const std::string what = LoadFailure(assets, "Broken");
    // Stops here when the document was accepted, since searching an empty message would just add
    // three more failures.
    ASSERT_FALSE(what.empty()) << "loaded without error";
    EXPECT_NE(what.find("animators/Broken.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().where), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
}

// The smallest state that loads. It is a macro because neighbouring string literals are joined at
// compile time, which lets it stand between raw strings; a constant could not. Rows built on it
// fail for their own fault and not for the state's.
#define STATE_A R"({"name": "A", "length": 1})"

// Paths count from 0, so /rotation/1/t is the time of the second key. 1e999 is too big for a
// double and fails while parsing, before there is a path; 1e300 fits a double but not a float, so
// it is reported at the length itself. Any stands for the source of a transition from whichever
// state, so no state may take that name. Key times run from 0 to 1 and may repeat but not fall:
// 1.5 is refused, and so is 0.2 after 0.5.
INSTANTIATE_TEST_SUITE_P(
    Documents, BrokenController,
    ::testing::Values(
        BrokenCase{"NotJson", R"({"states": [)", "", "malformed JSON"},
        BrokenCase{"NotAnObject", R"([1, 2])", "/: ", "expected an animator controller as an object"},
        BrokenCase{"NoStates", R"({"entry": "A"})", "/: ", "needs \"states\""},
        BrokenCase{"EmptyStates", R"({"entry": "A", "states": []})", "/states: ", "at least one state"},
        BrokenCase{"NoEntry", R"({"states": [)" STATE_A R"(]})", "/: ", "needs \"entry\""},
        BrokenCase{"EntryNamesNoState", R"({"entry": "Z", "states": [)" STATE_A R"(]})", "/entry: ", "no state named \"Z\""},
        BrokenCase{"UnknownMember", R"({"entry": "A", "states": [{"name": "A", "lenght": 1}]})", "/states/0/lenght: ",
                   "has no member \"lenght\""},
        BrokenCase{"LengthNotANumber", R"({"entry": "A", "states": [{"name": "A", "length": "1"}]})", "/states/0/length: ",
                   "expected a number"},
        BrokenCase{"LengthZero", R"({"entry": "A", "states": [{"name": "A", "length": 0}]})", "/states/0/length: ",
                   "above 0"},
        BrokenCase{"LengthBeyondADouble", R"({"entry": "A", "states": [{"name": "A", "length": 1e999}]})", "", "malformed JSON"},
        BrokenCase{"LengthBeyondAFloat", R"({"entry": "A", "states": [{"name": "A", "length": 1e300}]})", "/states/0/length: ",
                   "out of range"},
        BrokenCase{"DuplicateState", R"({"entry": "A", "states": [)" STATE_A "," STATE_A R"(]})", "/states/1/name: ",
                   "declared twice"},
        BrokenCase{"StateCalledAny", R"({"entry": "Any", "states": [{"name": "Any", "length": 1}]})",
                   "/states/0/name: ", "other than"},
        BrokenCase{"UnknownParameterType", R"({"parameters": [{"name": "p", "type": "double"}], "entry": "A", "states": [)" STATE_A
                                           R"(]})",
                   "/parameters/0/type: ", "unknown parameter type \"double\""},
        BrokenCase{"DefaultOfWrongType", R"({"parameters": [{"name": "p", "type": "int", "default": 0.5}], "entry": "A", "states": [)" STATE_A
                                         R"(]})",
                   "/parameters/0/default: ", "expected an integer"},
        BrokenCase{"TriggerWithDefault", R"({"parameters": [{"name": "p", "type": "trigger", "default": true}], "entry": "A", "states": [)" STATE_A
                                         R"(]})",
                   "/parameters/0/default: ", "a trigger has no default"},
        BrokenCase{"SpeedParameterNotFloat", R"({"parameters": [{"name": "p", "type": "bool"}], "entry": "A",
                     "states": [{"name": "A", "length": 1, "speedParameter": "p"}]})",
                   "/states/0/speedParameter: ", "float parameter"},
        BrokenCase{"TransitionToNowhere", R"({"entry": "A", "states": [)" STATE_A R"(],
                     "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
                   "/transitions/0/to: ", "no state named \"B\""},
        BrokenCase{"TransitionThatWouldAlwaysFire", R"({"entry": "A", "states": [)" STATE_A R"(],
                     "transitions": [{"from": "Any", "to": "A"}]})",
                   "/transitions/0: ", "needs conditions or an exit time"},
        BrokenCase{"ConditionOnUnknownParameter", R"({"entry": "A", "states": [)" STATE_A R"(],
                     "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 1}]}]})",
                   "/transitions/0/conditions/0/parameter: ", "no parameter named \"Speed\""},
        BrokenCase{"ModeNotForType", R"({"parameters": [{"name": "open", "type": "bool"}], "entry": "A", "states": [)" STATE_A R"(],
                     "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "open", "mode": "Greater", "threshold": 1}]}]})",
                   "/transitions/0/conditions/0/mode: ", "does not apply to bool parameter \"open\""},
        BrokenCase{"FloatConditionWithoutThreshold", R"({"parameters": [{"name": "s", "type": "float"}], "entry": "A", "states": [)" STATE_A R"(],
                     "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "s", "mode": "Less"}]}]})",
                   "/transitions/0/conditions/0: ", "needs \"threshold\""},
        BrokenCase{"KeyTimeOutOfRange", R"({"entry": "A", "states": [{"name": "A", "length": 1,
                     "pose": [{"path": "Hinge", "rotation": [{"t": 0, "value": [0, 0, 0]}, {"t": 1.5, "value": [0, 90, 0]}]}]}]})",
                   "/states/0/pose/0/rotation/1/t: ", "from 0 to 1"},
        BrokenCase{"KeyTimesGoingBack", R"({"entry": "A", "states": [{"name": "A", "length": 1,
                     "pose": [{"path": "Hinge", "position": [{"t": 0.5, "value": [0, 0, 0]}, {"t": 0.2, "value": [0, 1, 0]}]}]}]})",
                   "/states/0/pose/0/position/1/t: ", "must not decrease"},
        BrokenCase{"KeyValueNotAVector", R"({"entry": "A", "states": [{"name": "A", "length": 1,
                     "pose": [{"path": "Hinge", "rotation": [{"t": 0, "value": 90}]}]}]})",
                   "/states/0/pose/0/rotation/0/value: ", "3D vector"},
        BrokenCase{"CurveWithoutKeys", R"({"entry": "A", "states": [{"name": "A", "length": 1, "pose": [{"path": "Hinge"}]}]})",
                   "/states/0/pose/0: ", "needs \"rotation\" or \"position\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorControllerAsset, MissingFileIsNamed) {
    TempAssets assets;
    // No document is written, so the message has to name both the file looked for and the
    // controller asked for.
    const std::string what = LoadFailure(assets, "Ghost");
    EXPECT_NE(what.find("animators/Ghost.json"), std::string::npos) << what;
    EXPECT_NE(what.find("no animator controller named \"Ghost\""), std::string::npos) << what;
}

TEST(AnimatorControllerAsset, LoadedOncePerDatabase) {
    AssetDatabase db(ShippedAssets());
    auto first = AnimatorController::LoadAsset(db, "Passenger");
    auto second = AnimatorController::LoadAsset(db, "Passenger");
    // The handles are compared, not the contents: the second load must give back the same object.
    EXPECT_EQ(first, second);
}

// Every shipped file loads, with the parameters game code sets by name.
TEST(AnimatorControllerAsset, ShippedControllersLoadWithTheirParameters) {
    struct Expected {
        const char* controller;
        std::vector<std::pair<const char*, ParameterType>> parameters;
    };
    // Each row lists the controller's parameters in full, because the count is compared as well as
    // the names. Adding a parameter to a shipped file means adding it here.
    const std::vector<Expected> shipped = {
        {"Passenger", {{"Speed", ParameterType::Float}, {"OpenDoor", ParameterType::Trigger}}},
        {"VehicleDoor", {{"DoorOpen", ParameterType::Bool}, {"DoorClose", ParameterType::Bool}}},
        {"Avatar", {{"Speed", ParameterType::Float}, {"jump", ParameterType::Trigger}}},
        {"FuelAttendant", {{"Speed", ParameterType::Float}, {"Fill", ParameterType::Trigger}}},
        {"Mechanic", {{"Speed", ParameterType::Float}, {"Repair", ParameterType::Trigger}}},
        {"Barrier", {{"Open", ParameterType::Bool}, {"Close", ParameterType::Bool}}},
        {"Shutter", {}},  // rolls up as soon as it is enabled
    };
    AssetDatabase db(ShippedAssets());
    for (const auto& e : shipped) {
        SCOPED_TRACE(e.controller);
        auto c = AnimatorController::LoadAsset(db, e.controller);
        ASSERT_EQ(c->parameters().size(), e.parameters.size());
        for (const auto& [name, type] : e.parameters) {
            const int index = c->FindParameter(name);
            // A missing parameter gives a negative index, so this must stop the test before the
            // index is used on the vector.
            ASSERT_GE(index, 0) << name;
            EXPECT_EQ(c->parameters()[static_cast<std::size_t>(index)].type, type) << name;
        }
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "animators")) {
        // The iterator does not go down into subfolders, so clips kept below this folder are not
        // taken for controllers, and the folder entry itself is passed over here.
        if (entry.path().extension() != ".json") continue;
        ++files;
        EXPECT_NO_THROW(AnimatorController::LoadAsset(db, entry.path().stem().string())) << entry.path();
    }
    // A shipped controller without a row in the table makes the counts differ, so new files cannot
    // go unlisted.
    EXPECT_EQ(files, shipped.size());
}

TEST(AnimationClipAsset, BrokenClipNamesFileAndPath) {
    TempAssets assets;
    // Clips are kept one folder below the controllers. The length is valid, so the text given for
    // loop is what must be refused.
    assets.Write("animators/clips/Swing.json", R"({"length": 1, "loop": "yes"})");
    AssetDatabase db(assets.root());
    try {
        AnimationClip::LoadAsset(db, "Swing");
        // Reached when the load did not throw; FAIL marks the test and returns.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        const std::string what = e.what();
        // Searched as one piece, so the order of file, path and problem in the message is checked
        // too.
        EXPECT_NE(what.find("animators/clips/Swing.json: /loop: expected true or false"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace busline::test
