#pragma once
#include "platform/core/DisplayObject.h"

// The base of every screen and of the panels their owners add and remove themselves. A state
// builds its content when it first reaches the stage and releases what it holds when it leaves.
class State : public platform::Sprite {
public:
    State();
    ~State() override;

protected:
    // Runs once, while the instance is being added to the stage.
    virtual void createScreen() {}
    // Runs once, while the instance is being removed from the stage; nothing of the next
    // screen exists yet.
    virtual void onDispose() {}

private:
    void onAddedToStage(platform::Event&);
    void onRemovedFromStage(platform::Event&);

    bool created_ = false;
    bool disposed_ = false;
};
