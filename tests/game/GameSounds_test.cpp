// The product's levels heard through a recording device: what a player would hear, and from where.
#include "game/gameplay/GameSounds.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "tests/engine/storage/TempDataFolder.h"

using namespace engine;

namespace {

const std::string kContent = std::string(THRONE_SOURCE_DIR) + "/content";

// Keeps, for every voice the first time it is heard, its clip and where it was.
class FirstHearing : public AudioBackend {
public:
    // A copy of what a voice was at its first mix, so it stays valid after the voice has ended.
    struct Heard {
        std::string clip;
        Vector3 position;
        bool spatial;
    };
    std::map<uint64_t, Heard> voices;
    // The map is sorted by id, so the order of first hearing is kept separately.
    std::vector<uint64_t> order;
    void Apply(const AudioMix& mix) override {
        // emplace leaves an existing entry alone, so a voice that moves later keeps its first
        // position, and its id enters `order` only once.
        for (const AudioVoice& v : mix.voices)
            if (voices.emplace(v.id, Heard{v.clip->name, v.position, v.spatial}).second) order.push_back(v.id);
    }
    // Later voices are added at the end, so a caller can remember how many it has seen and look
    // only at the rest.
    std::vector<Heard> Of(const std::string& clip) const {
        std::vector<Heard> found;
        for (uint64_t id : order)
            if (voices.at(id).clip == clip) found.push_back(voices.at(id));
        return found;
    }
};

// `data` is declared before `engine`, so the engine is destroyed while the temporary folder still
// exists.
struct GameSoundsTest : ::testing::Test {
    TempDataFolder data;
    Engine engine;
    FirstHearing* heard = nullptr;

    // The recording device is set before Boot, so that sounds starting with the level are caught.
    void Play(const std::string& level) {
        Resources::ClearSearchFolders();
        Resources::AddSearchFolder(kContent);
        AudioClip::ClearCache();
        auto device = std::make_unique<FirstHearing>();
        // Taken before the move, which leaves `device` empty; the fixture only borrows the
        // recorder.
        heard = device.get();
        engine.GetSystem<AudioSystem>().SetBackend(std::move(device));
        engine.Boot(SceneFiles::AddToBuildList(kContent + "/" + level + ".scene.json"));
        engine.Step(1);
    }
    // The engine member is still alive in this body. The search folders and the clip cache are
    // static, so they are cleared for the tests that follow.
    ~GameSoundsTest() override {
        engine.GetSystem<AudioSystem>().SetBackend(nullptr);
        Resources::ClearSearchFolders();
        AudioClip::ClearCache();
    }
};

TEST_F(GameSoundsTest, TheKingsStepsComeFromWhereHeWalksAndHisLaughCatchesThePlayer) {
    // Starts before Play, so warnings from loading the level count in the last check too.
    LogCapture log;
    Play("Level 1");
    GameObject* king = GameObject::Find("King0");
    GameObject* player = GameObject::Find("trollerdyFPSController");
    ASSERT_TRUE(king && player);
    // Standing still, the player is reached by the king: steps on the way, then his laugh.
    size_t steps = 0;
    float nearest = 1e9f;
    // At most 1500 ticks of 0.02 s, which is 30 seconds of play; it ends sooner, on the first
    // laugh.
    for (int frame = 0; frame < 1500 && heard->Of("Laugh").empty(); frame++) {
        engine.Tick(0.02f);
        const std::vector<FirstHearing::Heard> now = heard->Of(GameSounds::kFootstep);
        // Looks only at the steps new in this tick, while the king still stands about where he
        // made them. Compared later, he would have walked on.
        for (; steps < now.size(); steps++) {
            const Vector3 at = king->GetTransform().Position();
            nearest = std::min(nearest, glm::distance(now[steps].position, at));
            EXPECT_LT(glm::distance(now[steps].position, at), 0.3f) << "step " << steps << " is heard at the king";
            EXPECT_TRUE(now[steps].spatial);
        }
    }
    EXPECT_GE(steps, 5u) << "he walks to the player a step at a time";
    // Stops the test here if there was no laugh, since the next line reads the first entry.
    ASSERT_EQ(heard->Of("Laugh").size(), 1u) << "the catch is heard";
    EXPECT_LT(glm::distance(heard->Of("Laugh")[0].position, king->GetTransform().Position()), 2.0f);
    EXPECT_TRUE(heard->Of("LevelMusic").size() == 1 && !heard->Of("LevelMusic")[0].spatial) << "the level's tune";
    // The failure sound is looked for only after another 250 frames, not at the moment of the
    // catch.
    engine.Step(250);
    EXPECT_EQ(heard->Of(GameSounds::kFail).size(), 1u) << "the failure screen's sting";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "every clip was found";
}

}  // namespace
