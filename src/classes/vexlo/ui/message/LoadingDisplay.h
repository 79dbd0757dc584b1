#pragma once
#include <memory>
#include <string_view>

#include "platform/core/DisplayObject.h"

class BasicText;
class RectSpirte;
namespace platform {
class MovieClip;
}

// The modal wait box, covering the stage: a dim backdrop that takes every touch, a panel, a
// text and the looping spinner clip. It stays until its owner removes it; leaving the stage it
// drops all its children, so it is shown once.
class LoadingDisplay : public platform::Sprite {
public:
    // The spinner clip, in the application folder.
    static constexpr const char* LOADER_CLIP = "embed/LoaderMC.clip";

    explicit LoadingDisplay(std::string_view load_text = {});

    const std::shared_ptr<BasicText>& text() const { return text_; }
    // Null below a stage scale of 1, where the spinner would be drawn at scale 0.
    const std::shared_ptr<platform::MovieClip>& spinner() const { return spinner_; }
    const std::shared_ptr<platform::Sprite>& panel() const { return panel_; }
    const std::shared_ptr<platform::Sprite>& content() const { return content_; }

private:
    void onRemovedFromStage(platform::Event&);

    std::shared_ptr<RectSpirte> backdrop_;
    std::shared_ptr<platform::Sprite> panel_;
    std::shared_ptr<platform::Sprite> content_;
    std::shared_ptr<BasicText> text_;
    std::shared_ptr<platform::MovieClip> spinner_;
};
