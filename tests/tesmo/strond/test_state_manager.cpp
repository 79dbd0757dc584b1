/*
 * Switches between small test screens through StateManager and checks the order of their lives,
 * their place on the stage and what happens on errors. The screens write to a shared journal when
 * they are made, built and disposed, while hooks record each name requested and each switch
 * completed. Screens must be registered through init before a switch can find them by name. A
 * switch first announces the request, then looks the name up, disposes the old screen, and makes
 * and builds the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/core/Stage.h"
#include "tesmo/strond/StateManager.h"
#include "support/Services.h"

namespace {

using platform::make;

// Shared by the screens and the tests, since the manager makes the screens and they know nothing
// of the fixture. It outlives each test, so SetUp has to clear it.
std::vector<std::string>& journal() {
    static std::vector<std::string> log;
    return log;
}

// A screen that writes its life into the journal.
template <const char* Name>
class Probe : public State {
public:
    // The name the manager registers and finds the screen by; it also appears in the manager's
    // error texts.
    static constexpr const char* NAME = Name;
    Probe() { journal().push_back(std::string(Name) + " made"); }

protected:
    void createScreen() override { journal().push_back(std::string(Name) + " built"); }
    void onDispose() override { journal().push_back(std::string(Name) + " disposed"); }
};

// Named arrays, because a string literal cannot be a template argument for a pointer.
constexpr char kAlpha[] = "Alpha";
constexpr char kBeta[] = "Beta";
constexpr char kGamma[] = "Gamma";
using Alpha = Probe<kAlpha>;
using Beta = Probe<kBeta>;
using Gamma = Probe<kGamma>;

// Half built: its build step throws after adding one child.
class Broken : public State {
public:
    static constexpr const char* NAME = "Broken";

protected:
    void createScreen() override {
        // Added before the throw, so a test can tell a half-built screen from an empty one by its
        // single child.
        addChild(make<platform::Sprite>());
        throw std::runtime_error("half built");
    }
};

// Switches away from inside its own child's click handler, then goes on using itself.
class Leaver : public State {
public:
    static constexpr const char* NAME = "Leaver";
    std::shared_ptr<platform::Sprite> button = make<platform::Sprite>();
    int clicks = 0;

protected:
    void createScreen() override {
        addChild(button);
        button->addEventListener(platform::events::CLICK, this, &Leaver::onClick);
    }
    void onDispose() override { button->removeEventListener(platform::events::CLICK, this, &Leaver::onClick); }

private:
    void onClick(platform::Event&) {
        // This disposes the screen whose handler is still running. The lines after it use members,
        // so the object must stay alive until the handler returns.
        StateManager::state<Alpha>();
        ++clicks;
        journal().push_back("Leaver still here with " + std::to_string(numChildren()) + " child");
    }
};

class StateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        stage = platform::Stage::create(400, 700);
        stage->addChild(entry);
        // The hooks are told of a requested name and of a completed switch; the third supplies the
        // target for goBack.
        StateManager::setHooks({[this](const std::string& n) { requested.push_back(n); },
                                [this](const std::string& n) { switched.push_back(n); }, [this]() { return back; }});
    }
    void TearDown() override {
        support::resetLibraryServices();
        stage->removeChildren();
    }
    // Gamma is left out, so asking for it is the case of an unknown screen.
    void registerAll() {
        StateManager::init(stage, {StateManager::screen<Alpha>(), StateManager::screen<Beta>(),
                                   StateManager::screen<Broken>(), StateManager::screen<Leaver>()});
    }

    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Sprite> entry = make<platform::Sprite>();
    std::vector<std::string> requested, switched;
    std::optional<std::string> back;
};

TEST_F(StateManagerTest, OldScreenIsDisposedBeforeTheNextIsMade) {
    registerAll();
    StateManager::state<Alpha>();
    StateManager::state<Beta>();
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"Alpha made", "Alpha built", "Alpha disposed", "Beta made", "Beta built"}));
    EXPECT_EQ(StateManager::currentStateName(), "Beta");
    EXPECT_EQ(requested, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(switched, requested);
}

TEST_F(StateManagerTest, SwitchToTheCurrentClassBuildsAFreshInstance) {
    registerAll();
    StateManager::state<Alpha>();
    // Holding the old screen also keeps its address in use, so the comparison below cannot meet a
    // new object at the same place.
    auto first = StateManager::currentState();
    journal().clear();
    StateManager::state<Alpha>();
    EXPECT_NE(StateManager::currentState(), first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"Alpha disposed", "Alpha made", "Alpha built"}));
}

TEST_F(StateManagerTest, ScreenTakesChildOneAndOverlaysStayAboveThroughSwitches) {
    registerAll();
    auto overlay = make<platform::Sprite>();
    // It stands at index 1 until the first screen is inserted there and pushes it up to 2.
    stage->addChild(overlay);  // put up before the first screen, as a prompt may be
    // Beta comes twice in a row, so a switch to the same class is checked for its place as well.
    for (auto* name : {"Alpha", "Beta", "Beta", "Alpha"}) {
        StateManager::state(name);
        ASSERT_EQ(stage->numChildren(), 3);
        EXPECT_EQ(stage->getChildAt(0), entry);
        EXPECT_EQ(stage->getChildAt(1), StateManager::currentState());
        EXPECT_EQ(stage->getChildAt(2), overlay);
    }
}

TEST_F(StateManagerTest, UnregisteredClassFailsAndLeavesTheCurrentScreen) {
    registerAll();
    StateManager::state<Alpha>();
    auto current = StateManager::currentState();
    journal().clear();
    switched.clear();
    try {
        StateManager::state<Gamma>();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "A state with the name 'Gamma' does not exist");
    }
    // The lookup fails before anything is disposed, so the old screen is still current and on the
    // stage.
    EXPECT_EQ(StateManager::currentState(), current);
    EXPECT_EQ(current->parent(), stage.get());
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(switched.empty());
    EXPECT_EQ(requested.back(), "Gamma");  // heard before the registry is asked
}

TEST_F(StateManagerTest, DuplicateStopsRegistrationAndLaterInitsDoNothing) {
    try {
        // Entries are taken in order: Alpha and Beta are kept, the second Alpha throws, and Gamma
        // is never reached.
        StateManager::init(stage, {StateManager::screen<Alpha>(), StateManager::screen<Beta>(),
                                   StateManager::screen<Alpha>(), StateManager::screen<Gamma>()});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Duplicate state with the name 'Alpha'");
    }
    EXPECT_TRUE(StateManager::registered("Alpha"));
    EXPECT_TRUE(StateManager::registered("Beta"));
    EXPECT_FALSE(StateManager::registered("Gamma"));
    // The failed call still counts as the one initialisation, so even a valid list is ignored now.
    StateManager::init(stage, {StateManager::screen<Gamma>()});
    EXPECT_FALSE(StateManager::registered("Gamma"));
}

TEST_F(StateManagerTest, GoBackSwitchesToTheBackTargetWithoutARequest) {
    registerAll();
    StateManager::state<Alpha>();
    back = "Beta";
    // Only the switch is reported here: requested keeps its single Alpha while switched gains
    // Beta.
    StateManager::goBack();
    EXPECT_EQ(StateManager::currentStateName(), "Beta");
    EXPECT_EQ(requested, (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(switched, (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST_F(StateManagerTest, ErrorInTheBuildStepLeavesTheHalfBuiltScreenCurrent) {
    registerAll();
    std::vector<std::string> errors;
    platform::setUncaughtErrorHook([&](const std::string&, const std::string& m) { errors.push_back(m); });
    // The error from the build step goes to the hook and does not come out of this call, so the
    // caller carries on.
    StateManager::state<Broken>();
    EXPECT_EQ(errors, (std::vector<std::string>{"half built"}));
    EXPECT_EQ(StateManager::currentStateName(), "Broken");
    EXPECT_EQ(StateManager::currentState()->numChildren(), 1);
    // A half-built screen can be left like any other, so the manager is not stuck after the error.
    StateManager::state<Alpha>();
    EXPECT_EQ(StateManager::currentStateName(), "Alpha");
}

TEST_F(StateManagerTest, SwitchFromInsideAHandlerOfTheOldScreen) {
    registerAll();
    StateManager::state<Leaver>();
    auto leaver = std::static_pointer_cast<Leaver>(StateManager::currentState());
    std::weak_ptr<Leaver> watch = leaver;
    auto button = leaver->button;
    // The test gives up its own reference, so the screen's life during the click depends on the
    // manager and the dispatch alone.
    leaver.reset();
    platform::Event click(platform::events::CLICK);
    button->dispatchEvent(click);
    EXPECT_EQ(StateManager::currentStateName(), "Alpha");
    EXPECT_EQ(journal().back(), "Leaver still here with 1 child");
    button.reset();
    EXPECT_TRUE(watch.expired());  // dropped once the dispatch let go
}

}  // namespace
