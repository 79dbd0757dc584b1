#pragma once
// The "clips" step: every animation clip the game ships, made from code and the puzzle
// pictures in content/packs/.
//   anim/            the host, the round and bonus intros, the pyramid intro, the result clips
//   embed/LoaderMC   the spinner of the loading box
//   vexlos/<pack id>/swf/<puzzle id>.clip   one per puzzle, from its picture
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contentgen/Generator.h"
#include "contentgen/lottie/Lottie.h"

namespace contentgen {

// One clip file being made: our container around a Lottie composition. Clip frame n shows the
// composition's frame n - 1 (the two have the same length).
class ClipFile {
public:
    explicit ClipFile(const lottie::Composition& art);
    // A clip without artwork of its own (it only holds child clips).
    ClipFile(int frames, double width, double height);

    ClipFile& label(const std::string& name, int frame);
    // Actions run in the order added.
    ClipFile& script(int frame, lottie::Json action);
    ClipFile& variable(const std::string& name, lottie::Json value);
    ClipFile& bounds(double x, double y, double width, double height);
    ClipFile& child(const std::string& name, double x, double y, double scale, const ClipFile& clip);

    int frames() const { return frames_; }
    // As a file (child clips leave out the format members).
    lottie::Json json(bool file = true) const;
    std::string text() const { return json().dump(); }

private:
    int frames_;
    double width_, height_;
    lottie::Json lottie_;
    lottie::Json bounds_;
    std::vector<std::pair<std::string, int>> labels_;
    std::vector<std::pair<std::string, lottie::Json>> variables_;
    std::vector<std::pair<int, std::vector<lottie::Json>>> scripts_;
    std::vector<lottie::Json> children_;
};

// Script actions.
namespace act {
lottie::Json stop();
lottie::Json gotoAndPlay(int frame);
lottie::Json gotoAndPlay(const std::string& label);
lottie::Json set(const std::string& variable, lottie::Json value);
lottie::Json whenTrue(const std::string& variable, std::vector<lottie::Json> then);
}  // namespace act

struct GeneratedClip {
    std::string path;  // under the application folder
    std::string text;
};

// The host: MrZibboBonus, MrZibboCorrect, MrZibboWrong, MrZibboFinish.
std::vector<GeneratedClip> hostClips();
// round1..4_intro, bonus1..4_intro and the pyramid's round5_intro.
std::vector<GeneratedClip> introClips();
// message_correct, message_wrong.
std::vector<GeneratedClip> messageClips();
// embed/LoaderMC.
GeneratedClip loaderClip();
// Everything that does not come from a puzzle.
std::vector<GeneratedClip> fixedClips();

// A puzzle's clip, 640 x 360, from its picture (the schema of content/packs). Throws
// std::runtime_error for a picture it cannot draw.
std::string puzzleClip(const nlohmann::json& picture);
// The clips of every puzzle of every pack listed in content/packs/packs.json.
std::vector<GeneratedClip> puzzleClips(const std::filesystem::path& packsDir);

void generateClips(const Context& ctx);

}  // namespace contentgen
