#include "platform/clip/MovieClip.h"

#include <algorithm>

#include "platform/clip/ClipArtwork.h"
#include "platform/core/Error.h"
#include "platform/core/Stage.h"

namespace platform {

namespace {

// Scripts that keep jumping between frames stop jumping after this many in one go.
constexpr int kMaxJumps = 64;

MovieClip::SoundHook& soundHook() {
    static MovieClip::SoundHook hook;
    return hook;
}

// Every clip inside node, at any depth, in display order (a clip before the clips it holds).
void collectClips(const DisplayObjectContainer& node, std::vector<std::shared_ptr<MovieClip>>& out) {
    for (auto& child : node.children()) {
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) out.push_back(clip);
        if (child->isContainer()) collectClips(static_cast<const DisplayObjectContainer&>(*child), out);
    }
}

std::vector<std::shared_ptr<MovieClip>> clipsInside(const DisplayObjectContainer& node) {
    std::vector<std::shared_ptr<MovieClip>> out;
    collectClips(node, out);
    return out;
}

// The clips on a stage, which advance together in the frame's clips phase.
struct Playheads {
    std::vector<std::weak_ptr<MovieClip>> clips;
    bool ticking = false;
};

Playheads& playheads() {
    static Playheads p;
    return p;
}

}  // namespace

void MovieClip::advanceAll() {
    auto& clips = playheads().clips;
    clips.erase(std::remove_if(clips.begin(), clips.end(),
                               [](const auto& w) {
                                   auto c = w.lock();
                                   return !c || !c->onStage_;
                               }),
                clips.end());
    // Every clip of each stage in display order, taken before any advances: a clip that a frame
    // script or sound puts on the stage starts advancing on the next frame.
    std::vector<std::shared_ptr<Stage>> stages;
    for (const auto& w : clips)
        if (auto c = w.lock(); c && c->stage()) {
            auto s = c->stage()->self<Stage>();
            if (std::find(stages.begin(), stages.end(), s) == stages.end()) stages.push_back(s);
        }
    std::vector<std::shared_ptr<MovieClip>> order;
    for (const auto& s : stages) collectClips(*s, order);
    for (const auto& c : order)
        if (c->onStage_) guarded([&] { c->tick(); });
}

void MovieClip::setSoundHook(SoundHook hook) { soundHook() = std::move(hook); }

std::shared_ptr<MovieClip> MovieClip::create(std::shared_ptr<const ClipDocument> doc, std::string* error) {
    std::string reason = "no clip";
    auto clip = doc ? build(std::move(doc), reason) : nullptr;
    if (!clip) {
        if (error) *error = reason;
        return nullptr;
    }
    clip->start();
    return clip;
}

std::shared_ptr<MovieClip> MovieClip::build(std::shared_ptr<const ClipDocument> doc, std::string& error) {
    std::unique_ptr<ClipArtwork> artwork;
    if (doc->lottie) {
        artwork = ClipArtwork::load(*doc->lottie, doc->resourcePath, doc->width, doc->height, doc->frames, error);
        if (!artwork) return nullptr;
    }
    auto clip = std::make_shared<MovieClip>(Passkey{}, doc, std::move(artwork));
    clip->addEventListener(events::ADDED_TO_STAGE, clip.get(), &MovieClip::onAddedToStage);
    clip->addEventListener(events::REMOVED_FROM_STAGE, clip.get(), &MovieClip::onRemovedFromStage);
    for (auto& c : doc->children) {
        auto child = build(c.clip, error);
        if (!child) return nullptr;
        child->setName(c.name);
        child->setX(c.x);
        child->setY(c.y);
        child->setScaleX(c.scaleX);
        child->setScaleY(c.scaleY);
        child->setRotation(c.rotation);
        clip->addChild(child);
    }
    return clip;
}

MovieClip::MovieClip(Passkey, std::shared_ptr<const ClipDocument> doc, std::unique_ptr<ClipArtwork> artwork)
    : doc_(std::move(doc)), artwork_(std::move(artwork)), variables_(doc_->variables) {}

MovieClip::~MovieClip() = default;

// Frame 1 is entered parent first, as every later frame is.
void MovieClip::start() {
    enter(1);
    for (auto& c : childClips()) c->start();
}

void MovieClip::onAddedToStage(Event&) {
    if (unloaded_ || onStage_) return;
    onStage_ = true;
    auto& p = playheads();
    // Taken off and put back within a frame, it may still be listed.
    auto me = self<MovieClip>();
    if (std::none_of(p.clips.begin(), p.clips.end(), [&](const auto& w) { return w.lock() == me; }))
        p.clips.push_back(me);
    if (!p.ticking) {
        p.ticking = true;
        runtime().addTicker(Runtime::Phase::Clips, [](double) { advanceAll(); });
    }
}

void MovieClip::onRemovedFromStage(Event&) {
    onStage_ = false;
    if (unloadOnRemove_) unload();
}

void MovieClip::tick() {
    if (!playing_ || unloaded_ || doc_->frames <= 1) return;
    enter(frame_ % doc_->frames + 1);
}

void MovieClip::play() {
    if (!unloaded_) playing_ = true;
}

void MovieClip::stop() { playing_ = false; }

bool MovieClip::jump(int frame, bool play) {
    if (unloaded_) return false;
    playing_ = play;
    frame = std::clamp(frame, 1, doc_->frames);
    if (frame != frame_) enter(frame);
    return true;
}

bool MovieClip::gotoAndPlay(int frame) { return jump(frame, true); }
bool MovieClip::gotoAndStop(int frame) { return jump(frame, false); }

bool MovieClip::gotoAndPlay(const std::string& label) {
    int f = doc_->frameOf(label);
    return f && jump(f, true);
}

bool MovieClip::gotoAndStop(const std::string& label) {
    int f = doc_->frameOf(label);
    return f && jump(f, false);
}

// The playhead moves at once; the frame's sounds and script follow. Inside a script a goto only
// records the new frame, whose script runs when the current one is done.
void MovieClip::enter(int frame) {
    frame_ = frame;
    invalidate();
    if (shown_.size() >= kShownKept) shown_.erase(shown_.begin());
    shown_.push_back({drawRevision(), frame});
    pendingFrame_ = frame;
    if (running_) return;
    auto keep = self<MovieClip>();
    // A sound hook may unload the clip, which lets its document go: hold it while it runs.
    auto doc = doc_;
    running_ = true;
    for (int jumps = 0; pendingFrame_ && jumps < kMaxJumps && !unloaded_; ++jumps) {
        int f = *pendingFrame_;
        pendingFrame_.reset();
        if (auto it = doc->sounds.find(f); it != doc->sounds.end())
            for (auto& id : it->second) {
                if (unloaded_) break;
                playSound(id);
            }
        if (auto it = doc->scripts.find(f); it != doc->scripts.end() && !unloaded_) run(it->second);
    }
    pendingFrame_.reset();
    running_ = false;
}

void MovieClip::run(const std::vector<ClipAction>& actions) {
    for (auto& a : actions) {
        if (unloaded_) return;
        switch (a.kind) {
            case ClipAction::Kind::Stop: stop(); break;
            case ClipAction::Kind::Play: play(); break;
            case ClipAction::Kind::GotoAndPlay: jump(a.frame, true); break;
            case ClipAction::Kind::GotoAndStop: jump(a.frame, false); break;
            case ClipAction::Kind::Set: variables_[a.name] = a.value; break;
            case ClipAction::Kind::If: {
                auto it = variables_.find(a.name);
                run(it != variables_.end() && clipValueTrue(it->second) ? a.then : a.otherwise);
                break;
            }
            case ClipAction::Kind::Sound: playSound(a.name); break;
        }
    }
}

void MovieClip::playSound(const std::string& id) {
    SoundHook hook = soundHook();  // a copy: the hook may replace itself while it runs
    if (!hook) return;
    SoundStopper stopper;
    guarded([&] { stopper = hook(id); });
    if (!stopper) return;
    if (unloaded_) {  // the game unloaded the clip from inside the hook
        guarded(stopper);
        return;
    }
    if (sounds_.size() >= kMaxHeldSounds) sounds_.erase(sounds_.begin());
    sounds_.push_back(std::move(stopper));
}

std::string MovieClip::currentFrameLabel() const {
    for (auto& l : doc_->labels)
        if (l.frame == frame_) return l.name;
    return {};
}

std::string MovieClip::currentLabel() const {
    std::string name;
    for (auto& l : doc_->labels)
        if (l.frame <= frame_) name = l.name;
    return name;
}

std::optional<ClipValue> MovieClip::getVariable(const std::string& name) const {
    auto it = variables_.find(name);
    if (it == variables_.end()) return std::nullopt;
    return it->second;
}

void MovieClip::setVariable(const std::string& name, ClipValue value) { variables_[name] = std::move(value); }

std::vector<std::shared_ptr<MovieClip>> MovieClip::childClips() const {
    std::vector<std::shared_ptr<MovieClip>> out;
    for (auto& child : children())
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) out.push_back(clip);
    return out;
}

void MovieClip::stopAll() {
    stop();
    for (auto& c : clipsInside(*this)) c->stop();
}

void MovieClip::setUnloadOnRemove(bool unload) {
    unloadOnRemove_ = unload;
    for (auto& c : clipsInside(*this)) c->unloadOnRemove_ = unload;
}

void MovieClip::unload() {
    auto keep = self<MovieClip>();
    unloadSelf();
    for (auto& c : clipsInside(*this)) c->unloadSelf();
}

void MovieClip::unloadSelf() {
    if (unloaded_) return;
    unloaded_ = true;
    playing_ = false;
    pendingFrame_.reset();
    onStage_ = false;
    auto sounds = std::move(sounds_);
    sounds_.clear();
    for (auto& s : sounds) guarded(s);
    artwork_.reset();
    // Keep what questions about the clip need; the artwork text and scripts go.
    auto bare = std::make_shared<ClipDocument>();
    bare->frames = doc_->frames;
    bare->width = doc_->width;
    bare->height = doc_->height;
    bare->bounds = doc_->bounds;
    bare->labels = doc_->labels;
    doc_ = std::move(bare);
    invalidate();
}

std::uint64_t MovieClip::artworkRenders() const { return artwork_ ? artwork_->renders() : 0; }

Rectangle MovieClip::contentBounds() const { return doc_->bounds.united(Sprite::contentBounds()); }

bool MovieClip::hitContent(Point local) const {
    return doc_->bounds.contains(local.x, local.y) || Sprite::hitContent(local);
}

std::optional<std::vector<Rectangle>> MovieClip::changedSince(std::uint64_t shown, const Matrix& m) {
    if (unloaded_ || !artwork_) return std::nullopt;
    // Any other change to its drawing leaves its revision unlisted: every revision since the
    // one shown must be a frame entered.
    auto frameAt = [&](std::uint64_t revision) {
        for (auto& s : shown_)
            if (s.revision == revision) return s.frame;
        return 0;
    };
    std::uint64_t now = drawRevision();
    if (now < shown || now - shown >= kShownKept) return std::nullopt;
    for (std::uint64_t r = shown; r <= now; ++r)
        if (!frameAt(r)) return std::nullopt;
    return artwork_->changedAreas(frameAt(shown), frameAt(now), m);
}

void MovieClip::drawContent(RenderContext& ctx) {
    if (unloaded_) return;
    Sprite::drawContent(ctx);
    if (artwork_) artwork_->draw(ctx.cr, frame_, ctx.asMask ? 1.0 : ctx.alpha);
}

}  // namespace platform
