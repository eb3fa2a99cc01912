/*
 * Checks when input becomes visible to components and for how long. Probe components write what
 * they read in each frame to a journal, and the tests compare it with the expected entries. Input
 * arrives in two ways, from a script that names frame numbers or from direct calls on the static
 * interface, and both must give the same pattern: a press is seen as an edge in one whole frame,
 * then as held until its release. The remaining tests cover unknown names, names looked up once
 * and used across engines, and the cursor state.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

using namespace engine;
using Kit = CrossPlatformInputManager;

namespace {

// Writes what its probe reads, each FixedUpdate and Update, as "<frame><F|U>:<reading>".
class InputProbe : public Component {
public:
    // Not owned: it points to a vector of the test, and several probes may share one, which also
    // records the order in which they ran.
    std::vector<std::string>* journal = nullptr;
    // When empty, the probe writes nothing, which suits probes that exist just to act in Update.
    std::function<std::string()> read;
    std::function<void()> onUpdate;
    bool recordFixed = true;

protected:
    void FixedUpdate() override {
        if (recordFixed) Note('F');
    }
    void Update() override {
        // Notes before acting, so whatever onUpdate changes cannot show up in this probe's own
        // entry for the same moment.
        Note('U');
        if (onUpdate) onUpdate();
    }

private:
    void Note(char moment) {
        // An entry reads like "2U:dh": frame 2, Update, down and held. The checks let a probe run
        // before its journal and reader are set, since both are assigned after the component was
        // added.
        if (journal && read) journal->push_back(std::to_string(Time::FrameCount()) + moment + ":" + read());
    }
};

struct InputTest : ::testing::Test {
    Engine engine;
    // Taken from the engine above, which therefore has to be declared first.
    InputSystem& input = engine.GetSystem<InputSystem>();
    std::vector<std::string> journal;

    InputProbe* Probe(std::function<std::string()> read) {
        auto* p = GameObject::Create("probe")->AddComponent<InputProbe>();
        p->journal = &journal;
        // Passing nullptr gives an empty function, so that probe stays silent.
        p->read = std::move(read);
        p->recordFixed = false;  // these tests look at Updates
        return p;
    }
};

// "d" down this frame, "h" held, "u" up this frame, "-" none of these.
std::string Edges(bool down, bool held, bool up) {
    // The flags are joined in a fixed order, so a button that went down this frame reads "dh" and
    // one released this frame reads "u".
    std::string s = std::string(down ? "d" : "") + (held ? "h" : "") + (up ? "u" : "");
    return s.empty() ? "-" : s;
}

TEST(InputEdgeTest, PressAndReleaseAreEachSeenInExactlyOneFrameByEveryComponent) {
    struct Case {
        const char* what;
        std::function<void(InputScript&)> script;
        std::function<std::string()> read;
    };
    // The same press in frame 2 and release in frame 4 for a button, a key and a pointer, so one
    // expected journal serves all three.
    const Case cases[] = {
        {"button", [](InputScript& s) { s.PressButton(2, "Jump").ReleaseButton(4, "Jump"); },
         [] { return Edges(Kit::GetButtonDown("Jump"), Kit::GetButton("Jump"), Kit::GetButtonUp("Jump")); }},
        {"key", [](InputScript& s) { s.PressKey(2, KeyCode::LeftShift).ReleaseKey(4, KeyCode::LeftShift); },
         [] {
             return Edges(Input::GetKeyDown(KeyCode::LeftShift), Input::GetKey(KeyCode::LeftShift),
                          Input::GetKeyUp(KeyCode::LeftShift));
         }},
        {"pointer", [](InputScript& s) { s.PressPointer(2, 0).ReleasePointer(4, 0); },
         [] { return Edges(Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)); }},
    };
    for (const Case& c : cases) {
        // A new engine per case starts the frame count at 1 again and leaves no input held over
        // from the previous case.
        Engine engine;
        std::vector<std::string> seen;
        InputScript script;
        c.script(script);
        engine.GetSystem<InputSystem>().SetScript(script);
        // Two probes, because an edge that is used up by its first reader would be missed by the
        // second.
        for (int i = 0; i < 2; i++) {
            auto* p = GameObject::Create("probe")->AddComponent<InputProbe>();
            p->journal = &seen;
            p->read = c.read;
        }
        engine.Step(5, 0.02f);  // one fixed step per frame
        // Entries come in pairs, one per probe, with the fixed step ahead of Update in each frame.
        // Frame 2 has the edge and the held state, frame 3 just the held state, frame 4 the
        // release with nothing held, and frame 5 nothing.
        const std::vector<std::string> expected = {
            "1F:-",  "1F:-",  "1U:-",  "1U:-",  "2F:dh", "2F:dh", "2U:dh", "2U:dh", "3F:h", "3F:h",
            "3U:h",  "3U:h",  "4F:u",  "4F:u",  "4U:u",  "4U:u",  "5F:-",  "5F:-",  "5U:-", "5U:-"};
        EXPECT_EQ(seen, expected) << c.what;
    }
}

TEST_F(InputTest, PressesMadeDuringAFrameTakeEffectAtTheNextFrame) {
    // A touch button pressed in frame 1's Update: the probe created before it must not miss it.
    Probe([] { return Edges(Kit::GetButtonDown("Jump"), Kit::GetButton("Jump"), Kit::GetButtonUp("Jump")); });
    // Has no reader, so the journal holds the first probe's entries alone.
    auto* touch = Probe(nullptr);
    touch->onUpdate = [] {
        if (Time::FrameCount() == 1) Kit::SetButtonDown("Jump");
        if (Time::FrameCount() == 2) Kit::SetButtonUp("Jump");
    };
    engine.Step(3, 0.01f);
    // The press made in frame 1 shows in frame 2, and the release made in frame 2 shows in frame
    // 3, so each call is seen one frame later.
    EXPECT_EQ(journal, (std::vector<std::string>{"1U:-", "2U:dh", "3U:u"}));

    // Between frames too: the press belongs to the frame that begins next.
    journal.clear();
    Kit::SetButtonDown("Jump");
    // The call alone changes nothing yet; the button reads as held once the next tick begins its
    // frame.
    EXPECT_FALSE(Kit::GetButton("Jump"));
    engine.Tick(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"4U:dh"}));
}

TEST_F(InputTest, PressingWhatIsHeldMakesNoNewEdge) {
    Probe([] { return Edges(Kit::GetButtonDown("Fire"), Kit::GetButton("Fire"), Kit::GetButtonUp("Fire")); });
    // The repeated press in frame 2 leaves plain "h", and the repeated release in frame 4 leaves
    // "-", so just the real changes in frames 1 and 3 make edges.
    input.SetScript(InputScript().PressButton(1, "Fire").PressButton(2, "Fire").ReleaseButton(3, "Fire").ReleaseButton(4, "Fire"));
    engine.Step(4, 0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"1U:dh", "2U:h", "3U:u", "4U:-"}));
}

TEST_F(InputTest, AxisHoldsItsValueFromItsFrame) {
    Probe([] { return std::to_string(Kit::GetAxis("Vertical")) + "/" + std::to_string(Kit::GetAxisRaw("Vertical")); });
    input.SetScript(InputScript().SetAxis(2, "Vertical", 1).SetAxis(4, "Vertical", -0.5f));
    engine.Step(4, 0.01f);
    // Frame 3 has no script entry and keeps the value 1 from frame 2. Both readings agree in each
    // frame, so GetAxis shows no gradual approach to the new value.
    EXPECT_EQ(journal, (std::vector<std::string>{"1U:0.000000/0.000000", "2U:1.000000/1.000000",
                                                 "3U:1.000000/1.000000", "4U:-0.500000/-0.500000"}));
    // Unlike a button press, this needs no tick before it can be read.
    Kit::SetAxis("Mouse X", 0.25f);
    EXPECT_EQ(Kit::GetAxis("Mouse X"), 0.25f) << "a set axis reads back at once";
}

TEST_F(InputTest, UnknownNamesReadZeroAndAreReportedOnce) {
    LogCapture log;
    // Names are case-sensitive: the lower-case forms here are unknown, while "Horizontal" and
    // "Jump" exist.
    EXPECT_EQ(Kit::GetAxis("horizontal"), 0);
    EXPECT_EQ(Kit::GetAxis("horizontal"), 0);
    EXPECT_FALSE(Kit::GetButtonDown("jump"));
    // Three reads but two errors, since the second read of the same unknown axis adds no line.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Input axis 'horizontal' is not set up"));
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Input button 'jump' is not set up"));
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) EXPECT_EQ(Kit::GetAxis(axis), 0);
    EXPECT_FALSE(Kit::GetButton("Jump"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "the kit's own names exist from the start";
}

// A name looked up once reads what its name reads, in whichever engine reads it: one that holds
// the name in another place, one where it does not exist yet (then once it does).
TEST(InputNameTest, ReadsWhatTheNameReadsInEveryEngine) {
    // Both are made before any engine of this test exists and are then used in two engines, so
    // nothing they remember from the first may be trusted in the second.
    static const InputName custom{"Custom"}, jump{"Jump"};
    {
        Engine engine;
        // Setting an unknown axis creates it, whereas reading one reports an error.
        Kit::SetAxis("Custom", 0.5f);
        EXPECT_EQ(Kit::GetAxis(custom), 0.5f);
        Kit::SetAxis("Custom", 0.75f);
        EXPECT_EQ(Kit::GetAxis(custom), 0.75f);
    }
    Engine engine;
    LogCapture log;
    EXPECT_EQ(Kit::GetAxis(custom), 0.0f) << "not set up in this engine";
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Input axis 'Custom' is not set up"));
    // Sets up another axis first, so "Custom" does not take the same place as in the first engine.
    // A remembered place would then read the 1.0 of "Other" instead of -0.25.
    Kit::SetAxis("Other", 1.0f);
    Kit::SetAxis("Custom", -0.25f);
    EXPECT_EQ(Kit::GetAxis(custom), -0.25f) << "found once it exists, in this engine's place";
    EXPECT_EQ(Kit::GetAxis(InputName("Other")), 1.0f);

    std::vector<bool> down;
    Kit::SetButtonDown("Jump");
    for (int frame = 0; frame < 2; frame++) {
        engine.Tick(0.02f);
        down.push_back(Kit::GetButtonDown(jump));
    }
    // The button is never released, yet the second frame reads false: the down edge lasts one
    // frame for a looked-up name too.
    EXPECT_EQ(down, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, CursorStateIsPerEngine) {
    // These are the defaults of a new engine. The fixture builds one per test, so the locked,
    // hidden cursor set below ends with this test's engine.
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
}

}  // namespace
