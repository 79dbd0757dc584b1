#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DisplayObject.h"
#include "tesmo/strond/State.h"

// The screen registry and switcher. Exactly one screen is shown, at the context's child index 1
// (above the entry object, below every overlay already there). A switch is synchronous: the old
// screen's onDispose, the new screen's construction and its createScreen run inside it, in that
// order. The old screen's memory lives on while a running dispatch still holds it.
class StateManager {
public:
    using Factory = std::function<std::shared_ptr<State>()>;
    // A screen class: its name (the class's own) and how to make an instance.
    struct Registration {
        std::string name;
        Factory make;
    };
    // What the app adds to the switcher: a hearing of every requested switch (before the
    // registry is asked), a record of every switch made (going back included), and the back
    // target of the current screen (nothing when there is none).
    struct Hooks {
        std::function<void(const std::string&)> requested;
        std::function<void(const std::string&)> switching;
        std::function<std::optional<std::string>()> backTarget;
    };

    // A screen class S, named by its NAME.
    template <class S>
    static Registration screen() {
        return {S::NAME, [] { return std::static_pointer_cast<State>(std::make_shared<S>()); }};
    }

    static void setHooks(Hooks hooks);

    // Registers the classes in order; only the first call does anything. A class already
    // registered stops the registration with "Duplicate state with the name '<name>'".
    static void init(const std::shared_ptr<platform::DisplayObjectContainer>& context,
                     std::vector<Registration> states);

    // Switches to a fresh instance of the named class. An unregistered name fails with
    // "A state with the name '<name>' does not exist" and changes nothing.
    static void state(const std::string& name);
    template <class S>
    static void state() {
        state(S::NAME);
    }
    // Switches to the back target, which the caller has made sure exists.
    static void goBack();

    static std::shared_ptr<State> currentState();
    // The current screen's class name; "" before the first switch.
    static const std::string& currentStateName();
    static bool registered(const std::string& name);

    // Takes the current screen off and forgets the registry and hooks (tests).
    static void reset();

private:
    static void show(const std::string& name);
};
