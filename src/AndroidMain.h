#pragma once
#include <memory>
#include <string>

#include "Main.h"
#include "platform/core/DisplayObject.h"

class Preloader;

// The entry sprite, the stage's child 0. It shows the splash, and a frame and a second later
// makes the application controller beneath it; the splash goes when the first screen is up.
// Meanwhile, once the splash's black has been drawn, it does the slow work one piece a frame:
// the splash's picture, then the slowest work of the controller's set-up, so that the first
// screen follows the wait quickly.
class AndroidMain : public platform::Sprite {
public:
    static constexpr double MAIN_DELAY_SECONDS = 1;

    AndroidMain();
    ~AndroidMain() override;

    std::shared_ptr<Main> main() const { return main_; }
    // Until the first screen is up.
    std::shared_ptr<Preloader> splash() const { return splash_; }

    // The script action "level": opens the puzzle screen on a pack, round and level.
    static std::string openLevel(const std::string& args);

private:
    void onAddedToStage(platform::Event&);
    void onFirstFrame(platform::Event&);
    void onSplashFrame(platform::Event&);
    void createMain();
    void onMainComplete(platform::Event&);

    std::shared_ptr<Preloader> splash_;
    std::shared_ptr<Main> main_;
    enum class AheadStep { Picture, Sheet, Noise };
    AheadStep aheadStep_ = AheadStep::Picture;
    Main::HeadStart ahead_;
};
