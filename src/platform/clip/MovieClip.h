#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/clip/ClipDocument.h"
#include "platform/core/DisplayObject.h"
#include "platform/core/Runtime.h"

namespace platform {

class ClipArtwork;

// An animation clip made from a ClipDocument: Lottie artwork on a timeline of frames (1-based),
// with labels, frame scripts, variables, frame sounds and child clips with timelines of their own.
//
// While on the stage and playing it advances exactly one frame per stage frame and loops at the
// end unless a script stops it. Every clip on the stage advances at one point of the frame, the
// clips phase (see Runtime.h), in display order: a parent before the clips it holds, lower
// children before higher ones; enterFrame listeners then see every clip on its new frame. When the playhead enters a frame, by playing or by a goto, the frame's sounds play
// and then its script runs; a goto in a script runs the target frame's script after the current
// one ends. A goto to the frame already shown runs nothing again. A new clip stands on frame 1
// with frame 1's sounds played and its script already run.
class MovieClip : public Sprite {
public:
    using SoundStopper = std::function<void()>;
    // Plays a sound for a clip and returns what stops it.
    using SoundHook = std::function<SoundStopper(const std::string& id)>;

    // The clip and its child clips; null when the artwork cannot be loaded (error says why).
    static std::shared_ptr<MovieClip> create(std::shared_ptr<const ClipDocument> doc, std::string* error = nullptr);

    struct Passkey {
    private:
        friend class MovieClip;
        Passkey() = default;
    };
    MovieClip(Passkey, std::shared_ptr<const ClipDocument> doc, std::unique_ptr<ClipArtwork> artwork);
    ~MovieClip() override;

    void play();
    void stop();
    // Unknown labels change nothing and answer false; frame numbers are clamped to the timeline.
    bool gotoAndPlay(int frame);
    bool gotoAndPlay(const std::string& label);
    bool gotoAndStop(int frame);
    bool gotoAndStop(const std::string& label);

    int currentFrame() const { return frame_; }
    int totalFrames() const { return doc_->frames; }
    bool isPlaying() const { return playing_; }
    // The label of exactly this frame, or empty.
    std::string currentFrameLabel() const;
    // The latest label at or before this frame, or empty.
    std::string currentLabel() const;
    const std::vector<ClipLabel>& currentLabels() const { return doc_->labels; }

    std::optional<ClipValue> getVariable(const std::string& name) const;
    void setVariable(const std::string& name, ClipValue value);
    // Whole numbers are numbers too (the variant alone would refuse them).
    template <class I>
        requires std::is_integral_v<I> && (!std::is_same_v<I, bool>)
    void setVariable(const std::string& name, I value) {
        setVariable(name, ClipValue(static_cast<double>(value)));
    }

    // Clips directly inside this one.
    std::vector<std::shared_ptr<MovieClip>> childClips() const;
    // Stops this clip and every clip at any depth inside it.
    void stopAll();

    // Set for clips the game loads: leaving the stage unloads this clip and the clips inside.
    void setUnloadOnRemove(bool unload);
    // Stops for good: stops its timeline and the sounds its scripts started, frees the artwork
    // and its frames, and draws nothing from then on. Clips inside are unloaded too.
    void unload();
    bool unloaded() const { return unloaded_; }

    // How many artwork frames were rasterised (0 without artwork).
    std::uint64_t artworkRenders() const;

    // Where clip sounds go: the game routes them through its own sound manager. Until one is
    // set (or after null) clips play no sounds.
    static void setSoundHook(SoundHook hook);

    Rectangle contentBounds() const override;
    bool hitContent(Point local) const override;
    void drawContent(RenderContext& ctx) override;
    std::optional<std::vector<Rectangle>> changedSince(std::uint64_t shown, const Matrix& m) override;

    // A clip keeps at most this many sounds to stop; older ones have long ended.
    static constexpr std::size_t kMaxHeldSounds = 32;

private:
    static std::shared_ptr<MovieClip> build(std::shared_ptr<const ClipDocument> doc, std::string& error);
    void start();
    void unloadSelf();
    void onAddedToStage(Event&);
    void onRemovedFromStage(Event&);
    static void advanceAll();
    void tick();
    bool jump(int frame, bool play);
    void enter(int frame);
    void run(const std::vector<ClipAction>& actions);
    void playSound(const std::string& id);

    std::shared_ptr<const ClipDocument> doc_;
    std::unique_ptr<ClipArtwork> artwork_;
    std::map<std::string, ClipValue> variables_;
    int frame_ = 1;
    bool playing_ = true;
    bool unloaded_ = false;
    bool unloadOnRemove_ = false;
    bool running_ = false;
    bool onStage_ = false;  // advancing with the clips of its stage
    std::optional<int> pendingFrame_;
    std::vector<SoundStopper> sounds_;
    // The frames the last few drawing revisions showed, to tell the stage what a frame changed.
    struct Shown {
        std::uint64_t revision = 0;
        int frame = 0;
    };
    std::vector<Shown> shown_;
    static constexpr std::size_t kShownKept = 8;
};

}  // namespace platform
