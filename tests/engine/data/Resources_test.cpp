/*
 * Checks how resources are found by name, kept, refused and copied. Each test writes files into
 * the fixture's folder and loads them by their path without the ".asset.json" or ".template.json"
 * ending, then looks at the returned pointers, the captured log and the probe journal. Pointer
 * equality stands for "the same kept resource", so the tests hold on to what they loaded while
 * comparing. The fixture empties the store around each test, because the store is shared by the
 * whole program.
 */
#include "engine/data/Resources.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/ObjectPath.h"
#include "tests/engine/data/DataFixture.h"

namespace datatest {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::ObjectTemplate;
using engine::Resources;

using ResourcesTest = DataTest;

TEST_F(ResourcesTest, AssetsAreReadOnceAndKeptByNameIdentityIsTheObject) {
    // Main and Twin hold the same values; Main and Loop name each other.
    folder_.Write("Ads/Main.asset.json", R"({"type": "DataProbeAsset", "fields": {"Count": 3, "Next": "Ads/Loop"}})");
    folder_.Write("Ads/Twin.asset.json", R"({"type": "DataProbeAsset", "fields": {"Count": 3, "Next": "Ads/Loop"}})");
    folder_.Write("Ads/Loop.asset.json", R"({"type": "DataProbeAsset", "name": "Looping", "fields": {"Next": "Ads/Main"}})");

    // This one load also reads Loop, which Main names in Next, and Loop names Main again while
    // Main is still being read. The cycle ends only if the unfinished Main can already be found by
    // its name.
    auto main = Resources::Load<ProbeAsset>("Ads/Main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Count, 3);
    EXPECT_EQ(main->Name(), "Ads/Main") << "an asset without a name takes its resource name";
    EXPECT_EQ(Resources::Load<ProbeAsset>("Ads/Main"), main);
    // The untyped load must find the same kept object as the typed one.
    EXPECT_EQ(Resources::LoadAsset("Ads/Main"), main);

    // The file is not read again: a changed file does not change the kept asset.
    folder_.Write("Ads/Main.asset.json", R"({"type": "DataProbeAsset", "fields": {"Count": 99}})");
    EXPECT_EQ(Resources::Load<ProbeAsset>("Ads/Main")->Count, 3);

    // Loop has not been loaded by name yet; it is reached through Main's field first, and the load
    // by name below must then give that same object.
    ProbeAsset* loop = main->Next.Get();
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->Name(), "Looping");
    EXPECT_EQ(loop, Resources::Load<ProbeAsset>("Ads/Loop").get());
    EXPECT_EQ(loop->Next.Get(), main.get()) << "a reference back to an asset being read is that asset";

    auto twin = Resources::Load<ProbeAsset>("Ads/Twin");
    EXPECT_NE(twin, main) << "equal content, another asset";
    // Twin is read after Loop was kept, so its reference must lead to the existing Loop and not to
    // a second one.
    EXPECT_EQ(twin->Next.Get(), loop);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, MissingResourcesLoadAsNoneWithoutAnError) {
    // The name Spawn does exist, but only as a template file, so asking for it as an asset counts
    // as missing.
    folder_.Write("Spawn.template.json", R"({"name": "Spawn"})");
    EXPECT_EQ(Resources::LoadAsset("Nothing"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<ProbeAsset>("Spawn"), nullptr) << "a template is not an asset";
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Names come from files (asset lists, fields): one that climbs out of the search folders or is
// absolute is an error line and reads nothing, though a file stands there.
TEST_F(ResourcesTest, ANameLeadingOutsideTheSearchFoldersIsRefused) {
    const auto secret = folder_.Write("Secret.asset.json", R"({"type": "DataProbeAsset", "fields": {"Count": 5}})");
    folder_.Write("content/Inside.asset.json", R"({"type": "DataProbeAsset", "fields": {"Count": 1}})");
    // Secret lies one level above this folder. From here "../Secret" and "Ads/../../Secret" both
    // lead to it, and joining an absolute path to a folder gives the absolute path itself, so each
    // name would reach a real file if it were followed.
    Resources::AddSearchFolder(folder_.Path() / "content");
    const std::string absolute = (folder_.Path() / "Secret").string();
    for (const std::string& name : {std::string("../Secret"), std::string("Ads/../../Secret"), absolute}) {
        SCOPED_TRACE(name);
        // Without this, the line logged for an earlier name would still be in the capture.
        log_.Clear();
        EXPECT_EQ(Resources::LoadAsset(name), nullptr);
        EXPECT_TRUE(log_.Has(LogLevel::Error, "Resources: the name '" + name +
                                                  "' leads outside the content folder and is not read"));
    }
    // Inside exists only in the added folder, so this shows that the folder is searched and that
    // the names above failed for where they lead.
    EXPECT_NE(Resources::Load<ProbeAsset>("Inside"), nullptr);
}

TEST_F(ResourcesTest, RefusedAssetFileIsAnErrorNamingTheFieldAndIsReadAgainOnTheNextLoad) {
    // Items are counted from 0, so the "x" in [1, "x"] is item 1.
    const auto file = folder_.Write("Bad.asset.json", R"({"type": "DataProbeAsset", "fields": {"Weights": [1, "x"]}})");
    EXPECT_EQ(Resources::LoadAsset("Bad"), nullptr);
    EXPECT_TRUE(log_.Has(LogLevel::Error,
                         "Asset file refused: '" + file.string() + "', field 'Weights': item 1: expected a number"));

    folder_.Write("Other.asset.json", R"({"type": "NoSuchAsset"})");
    EXPECT_EQ(Resources::LoadAsset("Other"), nullptr);
    EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "field 'type': unknown asset type 'NoSuchAsset'"));

    // Same name, now with good content: a refusal must leave nothing kept under the name, unlike a
    // successful load, which hides later changes of the file.
    folder_.Write("Bad.asset.json", R"({"type": "DataProbeAsset", "fields": {"Weights": [1, 2.5]}})");
    auto fixed = Resources::Load<ProbeAsset>("Bad");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->Weights, (std::vector<float>{1, 2.5f}));
}

TEST_F(ResourcesTest, TemplatesAreKeptByNameAndEachCopyReferencesItsOwnObjects) {
    // Reference paths begin with the template's own root, as in "Pawn/Hand". The same path gives
    // Target the object and Partner the DataProbe on it.
    folder_.Write("Pawn.template.json", R"({
      "name": "Pawn",
      "components": [{"type": "DataProbe", "fields": {"Count": 4, "Partner": "Pawn/Hand", "Target": "Pawn/Hand"}}],
      "children": [{"name": "Hand", "components": [{"type": "DataProbe"}]}]
    })");
    folder_.Write("Maker.asset.json", R"({"type": "DataProbeAsset", "fields": {"Spawn": "Pawn"}})");

    auto pawn = Resources::LoadTemplate("Pawn");
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(Resources::Load<ObjectTemplate>("Pawn"), pawn);
    EXPECT_EQ(Resources::Load<ProbeAsset>("Maker")->Spawn.Get(), pawn.get());
    EXPECT_TRUE(GameObject::AllObjects().empty()) << "reading a template creates nothing";

    // Board carries no probe, so it adds nothing to the journal compared below.
    GameObject* parent = GameObject::Create("Board");
    GameObject* first = Resources::Instantiate(*pawn);
    GameObject* second = Resources::Instantiate(*pawn, parent);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->Parent(), parent);
    for (GameObject* copy : {first, second}) {
        auto* probe = copy->GetComponent<DataProbe>();
        GameObject* hand = &copy->GetTransform().Find("Hand")->GetGameObject();
        EXPECT_EQ(probe->Count, 4);
        // Both copies have a child called Hand, so names could not tell them apart; comparing
        // pointers shows that the second copy does not refer into the first.
        EXPECT_EQ(probe->Target.Get(), hand);
        EXPECT_EQ(probe->Partner.Get(), hand->GetComponent<DataProbe>());
    }
    // Every field was set before the copy's creation moments ran.
    EXPECT_EQ(DataProbe::Journal(), (std::vector<std::string>{"Pawn:Awake Count=4 Partner=Hand", "Hand:Awake Count=0 Partner=none",
                                                              "Pawn:Awake Count=4 Partner=Hand", "Hand:Awake Count=0 Partner=none"}));
}

TEST_F(ResourcesTest, RefusedTemplateCreatesNothingAndNamesItsFile) {
    const auto file = folder_.Write("Broken.template.json", R"({
      "name": "Broken",
      "components": [{"type": "DataProbe", "fields": {"Partner": "Broken/Missing"}}]
    })");
    // The path is checked when the template is read, so the error comes before anyone tries to
    // make a copy.
    EXPECT_EQ(Resources::LoadTemplate("Broken"), nullptr);
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Template file refused: '" + file.string() +
                                              "', object 'Broken', component DataProbe, field 'Partner': no object at "
                                              "path 'Broken/Missing'"));
    EXPECT_TRUE(GameObject::AllObjects().empty());
    EXPECT_TRUE(DataProbe::Journal().empty());
}

// Numbers beyond a double and values beyond the nesting limit are errors like any malformed file.
TEST_F(ResourcesTest, AssetsAndTemplatesWithNumbersOrNestingBeyondLimitsAreRefused) {
    const auto asset = folder_.Write("Huge.asset.json", R"({"type": "DataProbeAsset", "fields": {"Count": 1e400}})");
    // The depth is far past the limit, so the refusal has to come while reading, before the
    // nesting is followed to its end.
    const auto tooDeep = folder_.Write("Deep.asset.json", R"({"type": "DataProbeAsset", "fields": {"Weights": )" +
                                                              std::string(50000, '[') + std::string(50000, ']') + "}}");
    // 400 nines are close to 1e400, while a double ends near 1.8e308.
    const auto pawn = folder_.Write("Pawn.template.json", R"({"name": "Pawn", "position": [)" + std::string(400, '9') + ", 0, 0]}");
    EXPECT_EQ(Resources::LoadAsset("Huge"), nullptr);
    EXPECT_EQ(Resources::LoadAsset("Deep"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Pawn"), nullptr);
    // The column is where the number starts: 47 characters stand before 1e400.
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Asset file refused: '" + asset.string() +
                                              "': malformed JSON at line 1, column 48: number overflow parsing '1e400'"));
    // The brackets start at column 50, inside two objects. Column 176 is the 127th bracket, which
    // opens level 129, the first one too many.
    EXPECT_TRUE(log_.Has(LogLevel::Error, "Asset file refused: '" + tooDeep.string() +
                                              "': nested deeper than 128 levels at line 1, column 176"));
    // Only the start of the message is compared, up to the kind of error; the number begins at
    // column 31.
    EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "Template file refused: '" + pawn.string() +
                                                      "': malformed JSON at line 1, column 31: number overflow"));
    EXPECT_TRUE(GameObject::AllObjects().empty());
}

TEST_F(ResourcesTest, AddedResourcesTakeThePlaceOfFilesUntilTheCacheIsCleared) {
    folder_.Write("Config.asset.json", R"({"type": "DataProbeAsset", "fields": {"Count": 1}})");
    auto added = std::make_shared<ProbeAsset>();
    added->Count = 2;
    Resources::Add("Config", added);
    EXPECT_EQ(Resources::Load<ProbeAsset>("Config"), added);
    EXPECT_EQ(added->Name(), "Config");

    // The test still holds the added asset, so its address cannot be reused and the pointer
    // comparison below is meaningful.
    Resources::ClearCache();
    auto read = Resources::Load<ProbeAsset>("Config");
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read, added);
    EXPECT_EQ(read->Count, 1);
}

}  // namespace
}  // namespace datatest
