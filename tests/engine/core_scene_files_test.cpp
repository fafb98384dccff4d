// Scene and template files: what they build, how references resolve, and how broken data is reported.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tests/support/test_world.h"

namespace hunt {
namespace {

using testing::TestWorld;
using Lines = std::vector<std::string>;

class Marker : public Component {
 public:
  std::string id;
  static void reflect(TypeBuilder<Marker>& t) { t.field("id", &Marker::id); }
};

// Has one field for each kind of value the scene tests decode. In a file, the three reference
// fields are written as object paths, and the others as plain JSON values.
class Holder : public Component {
 public:
  Ref<SceneObject> target;
  Ref<Marker> marker;
  std::vector<Ref<SceneObject>> points;
  float speed = 0;
  int count = 0;
  bool flag = false;
  Vec3 offset{};

  static void reflect(TypeBuilder<Holder>& t) {
    t.field("target", &Holder::target)
        .field("marker", &Holder::marker)
        .field("points", &Holder::points)
        .field("speed", &Holder::speed)
        .field("count", &Holder::count)
        .field("flag", &Holder::flag)
        .field("offset", &Holder::offset);
  }
};

// Says when it is created, so a test sees whether a broken file built anything.
class Spy : public Component {
 public:
  void onCreate() override { log(object().path() + " created"); }
};

// A value whose decodings are counted.
struct Counted {
  double value = 0;
};
// decode is static and has no object to keep a count in, so the count is global. It lasts from one
// test to the next, and a test has to zero it before measuring.
int countedDecodes = 0;

class Tally : public Component {
 public:
  Counted counted;
  std::vector<std::string> names;
  // Only declared here. The body names the Counted field, which needs FieldCodec<Counted>, and
  // that specialisation has to be declared before the first use that would instantiate it.
  static void reflect(TypeBuilder<Tally>& t);
};

}  // namespace

// A specialisation must stand in a namespace that encloses the primary template, so the unnamed
// namespace is closed around this part and opened again after it.
template <>
struct FieldCodec<Counted> {
  static const char* kind() { return "number"; }
  static bool decode(const DataValue& v, Counted& out, const RefResolver& r, std::string& error) {
    // Counts attempts, so a value that the double codec refuses is counted too.
    ++countedDecodes;
    return FieldCodec<double>::decode(v, out.value, r, error);
  }
  static std::string encode(const Counted& c) { return formatNumber(c.value); }
};
// Like the codec, this has to come before Tally::reflect, the first code to use Counted as a field
// type. The template test below relies on a Counted value being decoded once and then copied.
template <>
inline constexpr bool kDecodedWhole<Counted> = true;

namespace {

void Tally::reflect(TypeBuilder<Tally>& t) { t.field("counted", &Tally::counted).field("names", &Tally::names); }

class CoreSceneFilesTest : public ::testing::Test {
 protected:
  // Only registers types and adds Main. Each test calls start itself, so it can first add its own
  // scenes and templates or change the registry.
  void SetUp() override {
    t.registry.add<Marker>("Marker");
    t.registry.add<Holder>("Holder");
    t.registry.add<Spy>("Spy");
    t.registry.add<Tally>("Tally");
    t.addScene("Main", R"({"objects": [{"name": "HUD", "children": [
                           {"name": "Time", "components": [{"type": "Label", "fields": {"text": "0:00"}}]}]}]})");
  }

  TestWorld t;
};

// Hunter stands before Camp in the file yet refers to it, so references can be resolved only once
// all objects of the scene exist. The rotation is in degrees: 90 about y turns forward, +z, to +x.
// A null in the points list keeps its place, so the list has three items and not two.
TEST_F(CoreSceneFilesTest, ObjectsAndFieldsComeFromTheFile) {
  t.addScene("Camp", R"({"objects": [
    {"name": "Hunter", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "Holder", "fields": {
       "target": "Camp/Fire", "marker": "Camp", "points": ["Camp", "Camp/Fire", null],
       "speed": 2.5, "count": 3, "flag": true, "offset": [0, 1.5, -2]}}]},
    {"name": "Camp", "components": [{"type": "Marker", "fields": {"id": "camp"}}],
     "children": [{"name": "Fire", "active": false}]}]})");
  ASSERT_TRUE(t.start());
  ASSERT_TRUE(t.world->loadSceneNow("Camp")) << t.world->lastLoadError().value_or("");
  EXPECT_FALSE(t.world->lastLoadError());

  SceneObject& hunter = t.object("Hunter");
  EXPECT_EQ(hunter.tag(), "Player");
  EXPECT_EQ(hunter.layer(), 8);
  EXPECT_TRUE(nearlyEqual(hunter.transform().position(), {1, 2, 3}));
  EXPECT_TRUE(nearlyEqual(hunter.transform().forward(), Vec3::right())) << "turned 90 degrees to the right";
  EXPECT_TRUE(nearlyEqual(hunter.transform().localScale(), {2, 2, 2}));
  EXPECT_FALSE(t.object("Camp/Fire").activeSelf());

  const Holder& h = t.component<Holder>("Hunter");
  // Compares addresses, not names, so the reference must lead to the very object that a path
  // lookup finds in the open scene.
  EXPECT_EQ(h.target.get(), &t.object("Camp/Fire")) << "a reference may point forward, at an inactive object";
  EXPECT_EQ(h.marker.get(), &t.component<Marker>("Camp")) << "a component reference names its object";
  EXPECT_EQ(h.marker->id, "camp");
  ASSERT_EQ(h.points.size(), 3u);
  EXPECT_EQ(h.points[0].get(), &t.object("Camp"));
  EXPECT_EQ(h.points[1].get(), &t.object("Camp/Fire"));
  EXPECT_FALSE(h.points[2].wasSet()) << "null stays empty";
  EXPECT_FLOAT_EQ(h.speed, 2.5f);
  EXPECT_EQ(h.count, 3);
  EXPECT_TRUE(h.flag);
  EXPECT_TRUE(nearlyEqual(h.offset, {0, 1.5f, -2}));
}

struct BrokenCase {
  const char* what;
  const char* json;
  // Each part is searched for separately, so the wording between the parts may change. List items
  // are counted from 0: in ["Spy", 3] the bad entry is "item 1".
  std::vector<const char*> says;  // parts the one message must hold, besides the file
};

// Each scene starts with a valid object, so a load that built anything would show it.
const std::vector<BrokenCase> kBrokenScenes = {
    {"a field of the wrong type",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]}, {"name": "HUD", "children": [
         {"name": "Time", "components": [{"type": "Label", "fields": {"text": 5}}]}]}]})",
     {"object HUD/Time, field Label.text", "expected text"}},
    {"a whole number with a fraction",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]},
         {"name": "Hunter", "components": [{"type": "Holder", "fields": {"count": 2.5}}]}]})",
     {"object Hunter, field Holder.count", "2.5"}},
    {"a bad item in a list",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]},
         {"name": "Hunter", "components": [{"type": "Holder", "fields": {"points": ["Spy", 3]}}]}]})",
     {"object Hunter, field Holder.points", "item 1"}},
    {"a reference to a missing object",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]}, {"name": "Camp"},
         {"name": "Hunter", "components": [{"type": "Holder", "fields": {"target": "Camp/Fire"}}]}]})",
     {"object Hunter, field Holder.target", "Camp/Fire"}},
    {"a component reference to an object without the component",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]},
         {"name": "Hunter", "components": [{"type": "Holder", "fields": {"marker": "Spy"}}]}]})",
     {"object Hunter, field Holder.marker", "Spy"}},
    {"an unknown component type",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]}, {"name": "HUD", "children": [
         {"name": "Time", "components": [{"type": "Lable", "fields": {"text": "0:00"}}]}]}]})",
     {"object HUD/Time", "Lable"}},
    {"an unknown field name",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]}, {"name": "HUD", "children": [
         {"name": "Time", "components": [{"type": "Label", "fields": {"txt": "0:00"}}]}]}]})",
     {"object HUD/Time", "field Label.txt"}},
    {"a position that is not 3 numbers",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]}, {"name": "Hunter", "position": [1, 2]}]})",
     {"object Hunter", "position"}},
    {"an object without a name",
     R"({"objects": [{"name": "Spy", "components": [{"type": "Spy"}]}, {"name": "HUD", "children": [{"tag": "x"}]}]})",
     {"HUD", "name"}},
    {"not JSON", R"({"objects": [{"name": "HUD",)", {"JSON"}},
    {"JSON that is not a scene", R"([{"name": "HUD"}])", {"objects"}},
};

TEST_F(CoreSceneFilesTest, BrokenSceneFailsWithOneMessageAndKeepsTheCurrentScene) {
  for (const BrokenCase& c : kBrokenScenes) {
    SCOPED_TRACE(c.what);
    // Every case gets a new world, so its diagnostics and log start empty and can be compared as
    // whole lists. The fixture's own world is not started in this test.
    TestWorld w;
    w.registry.add<Marker>("Marker");
    w.registry.add<Holder>("Holder");
    w.registry.add<Spy>("Spy");
    w.addScene("Main", R"({"objects": [{"name": "HUD", "children": [
                           {"name": "Time", "components": [{"type": "Label", "fields": {"text": "0:00"}}]}]}]})");
    w.addScene("Broken", c.json);
    ASSERT_TRUE(w.start());
    w.frames(1);

    // The load fails before the open scene is touched, and the error can be read as soon as the
    // call returns.
    EXPECT_FALSE(w.world->loadSceneNow("Broken"));
    ASSERT_TRUE(w.world->lastLoadError());
    const std::string& error = *w.world->lastLoadError();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(error.rfind("scene Broken", 0), 0u) << "the message starts with the file: " << error;
    for (const char* part : c.says) EXPECT_NE(error.find(part), std::string::npos) << part << " in: " << error;
    EXPECT_EQ(w.diagnostics, Lines{error}) << "one message on the diagnostic channel";
    // The Spy that opens most of these scenes would have logged "Spy created". An empty log
    // therefore means the whole file is checked before any onCreate runs, not object by object.
    EXPECT_EQ(w.logLines, Lines{}) << "nothing of the broken scene was created";
    EXPECT_EQ(w.world->sceneName(), "Main");
    EXPECT_EQ(w.world->sceneIndex(), 0);
    EXPECT_EQ(w.component<Label>("HUD/Time").text(), "0:00") << "the current scene stays as it was";
    EXPECT_EQ(w.world->roots().size(), 1u);
    // One more frame shows that the failed load left nothing behind that would stop the world from
    // running.
    w.frames(1);
  }
}

// loadScene answers only whether the name is known, so it returns true for a scene whose data is
// broken. The failure appears after the frame, through lastLoadError and the diagnostics, and Main
// stays open.
TEST_F(CoreSceneFilesTest, BrokenSceneAskedMidFrameLeavesTheGameRunning) {
  // Takes the first entry of the table, and the check for "field Label.text" further down depends
  // on it. Putting another case first would break this test.
  t.addScene("Broken", kBrokenScenes[0].json);
  ASSERT_TRUE(t.start());
  EXPECT_TRUE(t.world->loadScene("Broken")) << "the scene is in the build; its data is read at the end of the frame";
  t.frames(1);
  EXPECT_EQ(t.world->sceneName(), "Main");
  ASSERT_TRUE(t.world->lastLoadError());
  EXPECT_NE(t.world->lastLoadError()->find("field Label.text"), std::string::npos);
  EXPECT_EQ(t.diagnostics.size(), 1u);
  t.frames(2);
  EXPECT_EQ(t.diagnostics.size(), 1u) << "the failed request is not retried every frame";
  EXPECT_NE(t.world->findByPath("HUD/Time"), nullptr);

  // Loading the scene that is already open is allowed and counts as a load, so it resets the
  // error.
  EXPECT_TRUE(t.world->loadSceneNow("Main"));
  EXPECT_FALSE(t.world->lastLoadError()) << "a good load clears the error";
}

// Builds a WorldHost directly on a real directory, because the message has to hold the path on
// disk. The first scene has a field of the wrong type and the second has no file at all. Each
// gives one diagnostic, and the second error replaces the first.
TEST(CoreSceneFileOnDiskTest, MessagesNameTheFile) {
  // Declared first and so destroyed last, after the world that reads its files from this
  // directory.
  hunt::testing::ScratchDir scratch{"hunt-core-scene-files"};
  const std::filesystem::path root = scratch.path();
  std::filesystem::create_directories(root / "scenes");
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the world reads it.
  std::ofstream(root / "scenes" / "hud.json")
      << R"({"objects": [{"name": "HUD", "children": [{"name": "Time", "components": [
             {"type": "Label", "fields": {"text": false}}]}]}]})";
  Registry registry;
  registerEngineComponents(registry);
  Lines diagnostics;
  WorldServices services;
  // The line arrives as a view, so it is copied into a string here; the text behind the view need
  // not outlast the call.
  services.diagnostics = [&](std::string_view line) { diagnostics.emplace_back(line); };
  services.log = [](std::string_view) {};
  WorldHost world(registry, std::make_shared<DirectoryAssets>(root),
              BuildSettings{"Hunt", "com.example.hunt", "", {{"Hud", "scenes/hud.json"}, {"Gone", "scenes/gone.json"}}, "test"},
              services);
  EXPECT_FALSE(world.loadSceneNow("Hud"));
  ASSERT_TRUE(world.lastLoadError());
  EXPECT_NE(world.lastLoadError()->find((root / "scenes" / "hud.json").string() + ": object HUD/Time, field Label.text"),
            std::string::npos)
      << *world.lastLoadError();
  // The scene is listed in the build settings but its file was never written. That goes unnoticed
  // when the world is made and fails only when the scene is loaded.
  EXPECT_FALSE(world.loadSceneNow("Gone"));
  EXPECT_NE(world.lastLoadError()->find("scenes/gone.json"), std::string::npos) << *world.lastLoadError();
  EXPECT_EQ(diagnostics.size(), 2u);
}

// A scene file is read once per run, and a reload builds the scene as the file has it, not as the
// last visit left it.
TEST(CoreSceneFileOnDiskTest, AReloadBuildsFromTheFileReadAtTheFirstLoad) {
  hunt::testing::ScratchDir scratch{"hunt-core-scene-reload"};
  const std::filesystem::path root = scratch.path();
  std::filesystem::create_directories(root / "scenes");
  // Opening a stream this way empties an existing file, so a second write replaces the old text
  // completely. The temporary stream closes before the lambda returns, and the next load sees all
  // of it.
  auto write = [&](const char* file, const char* text) { std::ofstream(root / "scenes" / file) << text; };
  write("hud.json", R"({"objects": [{"name": "HUD", "children": [{"name": "Time", "components": [
                       {"type": "Label", "fields": {"text": "0:00"}}]}]}]})");
  write("broken.json", R"({"objects": [{"name": "HUD", "components": [{"type": "Label", "fields": {"text": 1}}]}]})");
  Registry registry;
  registerEngineComponents(registry);
  Lines diagnostics;
  WorldServices services;
  services.diagnostics = [&](std::string_view line) { diagnostics.emplace_back(line); };
  services.log = [](std::string_view) {};
  WorldHost world(registry, std::make_shared<DirectoryAssets>(root),
                  BuildSettings{"Hunt", "com.example.hunt", "",
                                {{"Hud", "scenes/hud.json"}, {"Broken", "scenes/broken.json"}}, "test"},
                  services);
  ASSERT_TRUE(world.loadSceneNow("Hud"));
  // Changes both a component's value and the object's place, so anything carried over from the
  // live scene into the reload would show in one of the two.
  world.findByPath("HUD/Time")->getComponent<Label>()->setText("0:59");
  world.findByPath("HUD/Time")->transform().setPosition({1, 2, 3});
  // Changing the file now must not show: the run keeps what it read first.
  write("hud.json", R"({"objects": [{"name": "Other"}]})");
  ASSERT_TRUE(world.loadSceneNow("Hud"));
  // The object has to be looked up again, because the reload replaced the scene's objects and a
  // pointer from before it would dangle.
  SceneObject* time = world.findByPath("HUD/Time");
  ASSERT_NE(time, nullptr) << "the reload should build the scene the first load read";
  EXPECT_EQ(time->getComponent<Label>()->text(), "0:00") << "the label should show the file's text again";
  // The file gives no position, so the object belongs at the origin and not at the (1, 2, 3) set
  // above.
  EXPECT_EQ(time->transform().position(), Vec3{}) << "the object should stand where the file puts it";
  EXPECT_EQ(world.findByPath("Other"), nullptr);

  // A broken file is not kept: each load says what is wrong, and a mended file loads.
  EXPECT_FALSE(world.loadSceneNow("Broken"));
  // The second attempt reports again, so there are two diagnostics. Templates behave differently:
  // a template that failed is reported once, however often it is asked for.
  EXPECT_FALSE(world.loadSceneNow("Broken"));
  EXPECT_EQ(diagnostics.size(), 2u) << "each failed load should say so";
  write("broken.json", R"({"objects": [{"name": "Mended"}]})");
  EXPECT_TRUE(world.loadSceneNow("Broken"));
  EXPECT_NE(world.findByPath("Mended"), nullptr);
}

// --- Templates ---------------------------------------------------------------------------------

TEST_F(CoreSceneFilesTest, InstancesArePlacedAndReferToTheirOwnParts) {
  t.addTemplate("Tiger", R"({"name": "Tiger", "tag": "Enemy",
    "components": [{"type": "Holder", "fields": {"target": "Tiger/Head", "marker": "Tiger/Head"}}, {"type": "Spy"}],
    "children": [{"name": "Head", "position": [0, 1, 2], "components": [{"type": "Marker"}]}]})");
  ASSERT_TRUE(t.start());
  const ObjectData* templ = t.world->loadTemplate("Tiger");
  ASSERT_NE(templ, nullptr);
  // The same address comes back, so the template data can be held and passed to instantiate later,
  // as is done for the second instance below.
  EXPECT_EQ(t.world->loadTemplate("Tiger"), templ) << "loaded once";

  SceneObject* a = t.world->instantiate("Tiger", {10, 0, 5}, Quat::euler(0, 90, 0));
  SceneObject* b = t.world->instantiate(*templ, {-3, 0, 0}, Quat::identity());
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // One line per instance and none from loadTemplate: preparing a template does not run onCreate.
  EXPECT_EQ(t.logLines, (Lines{"Tiger created", "Tiger created"}));
  EXPECT_TRUE(nearlyEqual(a->transform().position(), {10, 0, 5}));
  EXPECT_TRUE(nearlyEqual(a->transform().rotation(), Quat::euler(0, 90, 0)));
  // The head's offset (0, 1, 2) turns with the root: 90 degrees about y makes it (2, 1, 0), and
  // adding (10, 0, 5) gives (12, 1, 5). The second tiger is not turned, so its offset is simply
  // added to (-3, 0, 0).
  EXPECT_TRUE(nearlyEqual(a->findPath("Head")->transform().position(), {12, 1, 5}))
      << "children keep their place relative to the root";
  EXPECT_TRUE(nearlyEqual(b->findPath("Head")->transform().position(), {-3, 1, 2}));
  EXPECT_EQ(t.world->countWithTag("Enemy"), 2);

  for (SceneObject* tiger : {a, b}) {
    const Holder* h = tiger->getComponent<Holder>();
    ASSERT_NE(h, nullptr);
    // The object reference and the component reference are written with the same path. The field's
    // type decides whether the object or its Marker is taken.
    EXPECT_EQ(h->target.get(), tiger->findPath("Head")) << "each instance refers to its own head";
    EXPECT_EQ(h->marker.get(), tiger->findPath("Head")->getComponent<Marker>());
  }
  t.frames(1);
  EXPECT_TRUE(t.component<Holder>("Tiger").target) << "references survive the frame";
}

// A template's values are decoded once, when it is loaded; each instance gets its own copy of them,
// and its references still point into itself.
TEST_F(CoreSceneFilesTest, InstancesCopyValuesDecodedOnceAndResolveTheirOwnReferences) {
  t.addTemplate("Deer", R"({"name": "Deer", "components": [
      {"type": "Tally", "fields": {"counted": 2.5, "names": ["walk", "run"]}},
      {"type": "Holder", "fields": {"target": "Deer/Head", "speed": 3, "offset": [1, 2, 3], "points": ["Deer/Head", null]}}],
    "children": [{"name": "Head"}]})");
  ASSERT_TRUE(t.start());
  // Zeroed before the load, so the count covers the preparation of the template and, later, the
  // three instances.
  countedDecodes = 0;
  ASSERT_NE(t.world->loadTemplate("Deer"), nullptr);
  EXPECT_EQ(countedDecodes, 1) << "decoded when the template was prepared, not again for its trial build";
  std::vector<SceneObject*> deer;
  for (int i = 0; i < 3; ++i) deer.push_back(t.world->instantiate("Deer", {static_cast<float>(i), 0, 0}, Quat::identity()));
  EXPECT_EQ(countedDecodes, 1) << "instances copy the decoded value";
  // The three deer share a name, so each is checked through its own pointer and never by a path
  // from the scene.
  for (SceneObject* d : deer) {
    ASSERT_NE(d, nullptr);
    const Tally& tally = *d->getComponent<Tally>();
    const Holder& h = *d->getComponent<Holder>();
    EXPECT_EQ(tally.counted.value, 2.5);
    EXPECT_EQ(tally.names, (std::vector<std::string>{"walk", "run"}));
    EXPECT_EQ(h.speed, 3);
    EXPECT_TRUE(nearlyEqual(h.offset, {1, 2, 3}));
    EXPECT_EQ(h.target.get(), d->findPath("Head")) << "references are resolved per instance";
    ASSERT_EQ(h.points.size(), 2u);
    EXPECT_EQ(h.points[0].get(), d->findPath("Head"));
    // The null entry is kept as an empty reference in every instance, so the list still has two
    // items.
    EXPECT_EQ(h.points[1].get(), nullptr);
  }
  // Growing one deer's list must leave the others alone, which would fail if instances shared the
  // template's vector.
  deer[0]->getComponent<Tally>()->names.push_back("graze");
  EXPECT_EQ(deer[1]->getComponent<Tally>()->names.size(), 2u) << "each instance has its own copy";
}

// Asks three times, by load and by instantiate, and gets null each time with a single diagnostic.
// The failure is remembered by name, so a spawner that runs often does not fill the diagnostics.
// The one root left is Main's HUD.
TEST_F(CoreSceneFilesTest, AMissingTemplateIsSaidOnce) {
  ASSERT_TRUE(t.start());
  EXPECT_EQ(t.world->loadTemplate("Tigr"), nullptr);
  EXPECT_EQ(t.world->instantiate("Tigr", {}, Quat::identity()), nullptr);
  EXPECT_EQ(t.world->loadTemplate("Tigr"), nullptr);
  ASSERT_EQ(t.diagnostics.size(), 1u);
  EXPECT_NE(t.diagnostics[0].find("\"Tigr\""), std::string::npos) << t.diagnostics[0];
  EXPECT_EQ(t.world->roots().size(), 1u);
}

// Each template is paired with the start of the message it must give. The case with target "HUD"
// needs an object of that name in the open scene, so Main has one: the reference fails because the
// lookup is confined to the template, not because nothing has that name.
TEST_F(CoreSceneFilesTest, ABrokenTemplateIsSaidOnce) {
  const std::vector<std::pair<const char*, const char*>> templates = {
      {R"({"name": "Wolf", "children": [{"name": "Head", "components": [{"type": "Marker", "fields": {"id": 7}}]}]})",
       "template Wolf: object Wolf/Head, field Marker.id"},
      {R"({"name": "Wolf", "components": [{"type": "Holder", "fields": {"target": "HUD"}}]})",
       "template Wolf: object Wolf, field Holder.target"},  // references stay inside the template
      {R"({"name": "Wolf", "components": [{"type": "Holdr"}]})", "template Wolf: object Wolf"},
      {R"({"name": "Wolf")", "template Wolf: not valid JSON"},
  };
  for (const auto& [json, says] : templates) {
    SCOPED_TRACE(json);
    TestWorld w;
    w.registry.add<Marker>("Marker");
    w.registry.add<Holder>("Holder");
    w.addScene("Main", R"({"objects": [{"name": "HUD"}]})");
    w.addTemplate("Wolf", json);
    ASSERT_TRUE(w.start());
    // The first call reports the problem, and the two instantiate calls after it return null
    // without another message.
    EXPECT_EQ(w.world->loadTemplate("Wolf"), nullptr);
    EXPECT_EQ(w.world->instantiate("Wolf", {}, Quat::identity()), nullptr);
    EXPECT_EQ(w.world->instantiate("Wolf", {}, Quat::identity()), nullptr);
    ASSERT_EQ(w.diagnostics.size(), 1u);
    EXPECT_EQ(w.diagnostics[0].rfind(says, 0), 0u) << w.diagnostics[0];
    EXPECT_EQ(w.world->roots().size(), 1u) << "no half-built wolf";
  }
}

// Holder is already registered under its own name, and the clash here is about the name "Marker".
// add throws without changing the existing entry, which the last check confirms by its C++ type.
TEST_F(CoreSceneFilesTest, ATypeNameRegisteredTwiceIsAnError) {
  try {
    t.registry.add<Holder>("Marker");
    // Reached only if add did not throw. FAIL records the failure and returns from the test, so it
    // does not end up in the catch below.
    FAIL() << "a second Marker type silently replaced the first one scenes name";
  } catch (const RegistryError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Marker\" registered twice"), std::string::npos) << e.what();
  }
  EXPECT_EQ(t.registry.find("Marker")->type, std::type_index(typeid(Marker))) << "the first registration stays";
}

}  // namespace
}  // namespace hunt

namespace hunt {
namespace {

// Store links open in the player's browser: only web addresses under the build's own store base.
TEST(StoreLinks, OnlyAddressesBuiltFromTheStoreBaseAreOpened) {
  testing::TestWorld t;
  // Must be set before start, which makes the world from these build settings.
  t.build.storeBase = "https://store.example";
  ASSERT_TRUE(t.start());
  const std::string link = "https://store.example/store/apps/details?id=com.example.hunt";
  t.world->openUrl(link);
  EXPECT_EQ(t.world->lastUrl(), link);
  // The first three do not begin with the store base. The last two do, but hold a space or a line
  // break. A refused address leaves lastUrl as it was and adds one diagnostic, which makes five.
  for (const char* other : {"javascript:alert(1)", "file:///etc/passwd", "https://elsewhere.example/x",
                            "https://store.example/a b", "https://store.example/\n"}) {
    t.world->openUrl(other);
    EXPECT_EQ(t.world->lastUrl(), link) << other << " was opened";
  }
  EXPECT_EQ(t.diagnostics.size(), 5u);
}

TEST(StoreLinks, ABuildAcceptsOnlyAWebAddressAsItsStoreBase) {
  struct Case {
    const char* base;
    bool accepted;
  };
  for (const Case& c : std::vector<Case>{{"https://play.google.com", true},
                                         {"http://store.example/apps", true},
                                         {"HTTPS://STORE.EXAMPLE", true},
                                         {"javascript:alert(1)", false},
                                         {"file:///etc/passwd", false},
                                         {"https://", false},
                                         {"https:///path", false},
                                         {"https://store.example/ x", false},
                                         {"", false},
                                         {"ftp://store.example", false}}) {
    std::string error;
    // The base is pasted into the JSON text without escaping. A new case must not contain quotes
    // or backslashes, or it would test the JSON parser and not the storeBase rule.
    std::string text = std::string(R"({"title": "T", "package": "p", "storeBase": ")") + c.base +
                       R"(", "scenes": [{"name": "A", "file": "a.json"}]})";
    EXPECT_EQ(parseBuildSettings({text, "test.build.json"}, error).has_value(), c.accepted) << c.base << ": " << error;
    if (!c.accepted) {
      // The rest of the settings are the same in every case, so the error has to name this field
      // and not some other part of the text.
      EXPECT_NE(error.find("field storeBase"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace hunt
