/*
 * Keeps one Switcher for the whole process, holding the registry, the hooks and the current
 * screen, and swaps screens on the context container. Both state() and goBack() end in show(),
 * which removes the old screen before it makes the next. init() has to come first, since an empty
 * registry refuses every name.
 */
#include "tesmo/strond/StateManager.h"

#include <algorithm>
#include <stdexcept>

namespace {

struct Switcher {
    bool initialised = false;
    std::weak_ptr<platform::DisplayObjectContainer> context;
    std::vector<StateManager::Registration> registry;
    StateManager::Hooks hooks;
    std::shared_ptr<State> current;
    std::string currentName;
};

Switcher& switcher() {
    static Switcher s;
    return s;
}

// The pointer goes into the registry vector, so it holds only until the registry next grows or is
// reset.
const StateManager::Registration* find(const std::string& name) {
    const auto& registry = switcher().registry;
    auto it = std::find_if(registry.begin(), registry.end(), [&](const auto& r) { return r.name == name; });
    return it == registry.end() ? nullptr : &*it;
}

std::runtime_error missing(const std::string& name) {
    return std::runtime_error("A state with the name '" + name + "' does not exist");
}

}  // namespace

void StateManager::setHooks(Hooks hooks) { switcher().hooks = std::move(hooks); }

void StateManager::init(const std::shared_ptr<platform::DisplayObjectContainer>& context,
                        std::vector<Registration> states) {
    auto& s = switcher();
    if (s.initialised) return;
    s.initialised = true;
    s.context = context;
    for (auto& state : states) {
        // Checked against the entries already in, so a name repeated within the same list is
        // caught too.
        if (find(state.name)) throw std::runtime_error("Duplicate state with the name '" + state.name + "'");
        s.registry.push_back(std::move(state));
    }
}

void StateManager::state(const std::string& name) {
    if (const auto& requested = switcher().hooks.requested) requested(name);
    if (!find(name)) throw missing(name);
    show(name);
}

void StateManager::goBack() {
    const auto& backTarget = switcher().hooks.backTarget;
    if (auto target = backTarget ? backTarget() : std::nullopt) show(*target);
}

void StateManager::show(const std::string& name) {
    auto& s = switcher();
    const Registration* entry = find(name);
    if (!entry) throw missing(name);
    auto context = s.context.lock();
    // Only a weak pointer to the container is kept; once the container is gone a switch does
    // nothing and the switching hook hears nothing.
    if (!context) return;
    if (const auto& switching = s.hooks.switching) switching(name);

    // Held until this switch returns; a dispatch running inside the old screen holds it longer.
    auto old = std::move(s.current);
    // Cleared before removeChild, because the old screen's onDispose runs in there and would
    // otherwise still see itself as the current state.
    s.current.reset();
    s.currentName.clear();
    if (old) context->removeChild(old);

    auto next = entry->make();
    s.current = next;
    s.currentName = name;
    // Three children give index 1, an empty context gives 0. The current state is set by now, so
    // createScreen, which runs inside this call, can already ask for it.
    context->addChildAt(next, std::min(1, context->numChildren()));
}

std::shared_ptr<State> StateManager::currentState() { return switcher().current; }

const std::string& StateManager::currentStateName() { return switcher().currentName; }

bool StateManager::registered(const std::string& name) { return find(name) != nullptr; }

void StateManager::reset() {
    auto& s = switcher();
    auto old = std::move(s.current);
    if (auto context = s.context.lock(); context && old) context->removeChild(old);
    // This clears initialised as well, so init() works again.
    s = Switcher{};
}
