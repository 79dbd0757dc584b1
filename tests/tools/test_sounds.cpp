// The synthesised sound set: every asset the game plays exists as a sane WAV, loops restart
// without a click, levels are safe, and the output is the same byte for byte on every run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "contentgen/Generator.h"
#include "contentgen/sounds/SynthCatalog.h"
#include "contentgen/sounds/SynthScore.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace contentgen;
using namespace contentgen::synth;

namespace {

// The file name carries no folder and no extension, since load() adds both. The loops flag picks
// which checks apply: a one-shot must start and end near silence, a loop must join its own end to
// its start. The two times are inclusive bounds in seconds.
struct Expected {
    const char* file;
    bool loops;
    double minSec, maxSec;
};

// What the game needs, written down independently of the generator's own table.
const std::vector<Expected>& expectedAssets() {
    static const std::vector<Expected> e{
        {"VX_TITLES_25sec_FINAL", false, 23, 27},
        {"better_menu_music_loop", true, 8, 20},
        {"VX_BED_MrZibbo_BackstreetDetective", true, 8, 20},
        {"VX_BED_MrZibbo_BeachBalls", true, 8, 20},
        {"VX_BED_MrZibbo_CopsRobbers", true, 8, 20},
        {"VX_BED_MrZibbo_FunkyDevil", true, 8, 20},
        {"VX_BED_MrZibbo_FurtiveFootsteps", true, 8, 20},
        {"VX_BED_MrZibbo_HappyDays", true, 8, 20},
        {"VX_BED_MrZibbo_HonkyTonkWoman_1", true, 8, 20},
        {"VX_BED_MrZibbo_MeanStreets", true, 8, 20},
        {"VX_BED_MrZibbo_OpenHighways", true, 8, 20},
        {"VX_BED_MrZibbo_PunkRocker", true, 8, 20},
        {"30s_loop_pyramid", true, 30, 30},
        {"VX_SFX_Right", false, 1, 3},
        {"VX_SFX_Timeup1", false, 2, 3},
        {"VX_SFX_Wrong1", false, 0.2, 1.5},
        {"VX_SFX_Reveal", false, 0.5, 3},
        {"VX_SFX_Sweep1", false, 0.5, 1},
        {"VX_SFX_Buzzer", false, 0.2, 1.5},
        {"choose_word", false, 0.02, 0.5},
        {"drop_word", false, 0.02, 0.5},
        {"choose_box", false, 0.02, 0.5},
        {"pyramid_layer1", false, 0.5, 4},
        {"pyramid_layer2", false, 0.5, 4},
        {"pyramid_layer3", false, 0.5, 4},
        {"pyramid_layer4", false, 0.5, 4},
        {"pyramid_layer5", false, 0.5, 4},
        {"pyramid_star_box", false, 0.5, 3},
        {"select_pack", false, 0.02, 0.6},
        {"money", false, 1, 2},
        {"crowd_win_1", false, 2, 4},
        {"crowd_win_2", false, 2, 4},
        {"crowd_win_3", false, 2, 4},
        {"crowd_win_4", false, 2, 4},
        {"crowd_win_5", false, 4, 6},
        {"crowd_lose_1", false, 2, 3},
        {"crowd_lose_2", false, 2, 3},
        {"crowd_lose_3", false, 2, 3},
        {"end_music_win", false, 4, 8},
        {"end_music_lose", false, 3, 5},
    };
    return e;
}

std::vector<std::uint8_t> readBytes(const fs::path& p) {
    // Binary mode keeps the bytes exact, and a file that will not open throws, so a missing sound
    // is reported by name instead of being parsed as empty data.
    std::ifstream f(p, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + p.string());
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes by starting at the last byte and shifting down
// to the first: the bytes 44 AC give 0xAC44, which is 44100. The at() call throws if the field
// runs past the end of the buffer.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + static_cast<std::size_t>(i));
    return v;
}

struct Wav {
    int channels = 0, rate = 0;
    std::vector<int> samples;  // first channel
    // One sample is kept per frame whatever the channel count, so dividing by the rate gives the
    // true length for stereo as well as mono.
    double seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// A strict reader: the chunk sizes must add up and the format must be what SDL_mixer takes.
Wav parseWav(const std::vector<std::uint8_t>& b) {
    // Four bytes must exist at the given offset. The size test on the next line comes before the
    // first use of the lambda, and the loop below asks for eight bytes before it reads an id.
    auto tag = [&](std::size_t at) { return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4); };
    if (b.size() < 44 || tag(0) != "RIFF" || tag(8) != "WAVE") throw std::runtime_error("not RIFF/WAVE");
    // The stored size leaves out the first eight bytes of the file. A bare 44-byte header with no
    // samples therefore holds 36.
    if (le(b, 4, 4) + 8 != b.size()) throw std::runtime_error("RIFF size does not match the file");
    Wav w;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = tag(at);
        std::size_t size = le(b, at + 4, 4);
        std::size_t body = at + 8;
        // This check comes before any field of the chunk is used, so a chunk that claims more
        // bytes than the file has is reported by its id.
        if (body + size > b.size()) throw std::runtime_error("chunk " + id + " runs past the end");
        if (id == "fmt ") {
            if (le(b, body, 2) != 1) throw std::runtime_error("not PCM");
            w.channels = static_cast<int>(le(b, body + 2, 2));
            w.rate = static_cast<int>(le(b, body + 4, 4));
            int bits = static_cast<int>(le(b, body + 14, 2));
            if (bits != 16) throw std::runtime_error("not 16-bit");
            // These two fields are derived from the others and must agree with them. For 16-bit
            // stereo at 44100 the block align is 4 and the byte rate is 176400.
            if (le(b, body + 12, 2) != static_cast<std::uint32_t>(2 * w.channels) ||
                le(b, body + 8, 4) != static_cast<std::uint32_t>(2 * w.channels * w.rate))
                throw std::runtime_error("block align or byte rate inconsistent");
            haveFormat = true;
        } else if (id == "data") {
            // The frame size below depends on the channel count, so the format has to be known
            // before the samples can be cut up.
            if (!haveFormat) throw std::runtime_error("data before fmt");
            if (body + size != b.size()) throw std::runtime_error("data does not end the file");
            std::size_t frame = 2 * static_cast<std::size_t>(w.channels);
            // Steps a whole frame at a time and reads only its first two bytes, which is the first
            // channel. The cast to int16_t restores the sign: 0xFFFF becomes -1 and not 65535.
            for (std::size_t i = body; i + frame <= body + size; i += frame)
                w.samples.push_back(static_cast<std::int16_t>(le(b, i, 2)));
            return w;
        }
        // RIFF chunks are padded to an even length without counting the pad byte in their size, so
        // an unknown chunk of 5 bytes moves the position on by 6.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("no data chunk");
}

// Generating the set is done once for the whole suite, and the tests share the result through two
// static pointers. They only read that folder, so their order does not matter; a test that needs
// another run writes to a folder of its own.
class SoundSet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        temp_ = new TempFolder();
        out_ = new fs::path(temp_->path());
        writeSounds({fs::path(TEST_DATA_DIR), *out_});
    }
    static void TearDownTestSuite() {
        delete out_;
        out_ = nullptr;
        delete temp_;
        temp_ = nullptr;
    }
    // Throws when the file is missing or malformed, which GoogleTest reports as a failure of the
    // test that called it.
    static Wav load(const Expected& e) { return parseWav(readBytes(*out_ / "sounds" / (std::string(e.file) + ".wav"))); }
    static TempFolder* temp_;
    static fs::path* out_;
};

TempFolder* SoundSet::temp_ = nullptr;
fs::path* SoundSet::out_ = nullptr;

TEST_F(SoundSet, EveryAssetIsAWellFormedWavOfItsLength) {
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(*out_ / "sounds")) written.insert(entry.path().filename().string());
    std::set<std::string> wanted;
    for (const auto& e : expectedAssets()) wanted.insert(std::string(e.file) + ".wav");
    // Comparing the sets in both directions catches a sound that was not written as well as an
    // extra file that the table does not list.
    EXPECT_EQ(written, wanted);

    for (const auto& e : expectedAssets()) {
        SCOPED_TRACE(e.file);
        Wav w = load(e);
        EXPECT_TRUE(w.channels == 1 || w.channels == 2);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100);
        // The millisecond of slack absorbs rounding to whole samples. It matters most for
        // 30s_loop_pyramid, whose two bounds are both 30.
        EXPECT_GE(w.seconds(), e.minSec - 1e-3);
        EXPECT_LE(w.seconds(), e.maxSec + 1e-3);
    }
}

TEST_F(SoundSet, LevelsStayBelowFullScaleAndAboveSilence) {
    for (const auto& e : expectedAssets()) {
        SCOPED_TRACE(e.file);
        Wav w = load(e);
        // Stops this test here on an empty file, because the division and the front() and back()
        // calls below need at least one sample.
        ASSERT_FALSE(w.samples.empty());
        int peak = 0;
        double energy = 0;
        for (int s : w.samples) {
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        double rms = std::sqrt(energy / static_cast<double>(w.samples.size()));
        // In sample values the peak may reach 32439, the RMS must be above about 655, and a
        // one-shot's first and last samples may be at most 327 away from zero.
        EXPECT_LT(peak, 0.99 * 32767);
        EXPECT_GT(rms, 0.02 * 32767);
        if (!e.loops) {
            // One-shots fade in and out, so starting or stopping them never clicks.
            EXPECT_LE(std::abs(w.samples.front()), 0.01 * 32767);
            EXPECT_LE(std::abs(w.samples.back()), 0.01 * 32767);
        }
    }
}

// The step from the last sample to the first must look like the steps around it: music this
// busy has large sample-to-sample steps anyway, so the measure is the texture near the seam
// (the 90th percentile within 50 ms either side), where a cut-off tail would stand out.
TEST_F(SoundSet, LoopsRestartWithoutAJump) {
    int loops = 0;
    for (const auto& e : expectedAssets()) {
        if (!e.loops) continue;
        ++loops;
        SCOPED_TRACE(e.file);
        Wav w = load(e);
        const auto& x = w.samples;
        auto window = static_cast<std::size_t>(0.05 * w.rate);
        // Keeps the windows at the two ends apart and the indices below in range. At 22050 the
        // window is 1102 samples, so the loop needs more than 2204.
        ASSERT_GT(x.size(), 2 * window);
        std::vector<int> steps;
        for (std::size_t i = 1; i < window; ++i) {
            steps.push_back(std::abs(x[i] - x[i - 1]));
            steps.push_back(std::abs(x[x.size() - i] - x[x.size() - i - 1]));
        }
        // With 2202 steps collected at 22050, this is index 1981. Only that element has to land
        // where a full sort would put it, so nth_element is enough.
        auto at = steps.begin() + static_cast<long>(steps.size() * 9 / 10);
        std::nth_element(steps.begin(), at, steps.end());
        EXPECT_LE(std::abs(x.front() - x.back()), *at);
    }
    // Pins the number of loops checked, so that clearing a flag in the table cannot quietly empty
    // this test.
    EXPECT_EQ(loops, 12);
}

TEST_F(SoundSet, TheStepWritesTheSameBytesAgain) {
    TempFolder temp;
    const fs::path& again = temp.path();
    writeSounds({fs::path(TEST_DATA_DIR), again});
    for (const auto& e : expectedAssets()) {
        SCOPED_TRACE(e.file);
        std::string rel = std::string("sounds/") + e.file + ".wav";
        // Comparing inside EXPECT_TRUE keeps the file contents out of the failure message; the
        // trace already names the sound.
        EXPECT_TRUE(readBytes(*out_ / rel) == readBytes(again / rel));
    }
}

TEST(SoundCatalog, GameIdsMapToTheirFiles) {
    std::set<std::string> ids;
    for (const auto& a : soundAssets()) {
        EXPECT_TRUE(ids.insert(a.id).second) << "duplicate id " << a.id;
        // Two ids play a file of another name; for the rest the id is the file name.
        if (a.id == "VX_AMBIENT") EXPECT_EQ(a.file, "better_menu_music_loop");
        else if (a.id == "loop_pyramid") EXPECT_EQ(a.file, "30s_loop_pyramid");
        else EXPECT_EQ(a.file, a.id);
    }
    EXPECT_EQ(ids.size(), 40u);
}

// ---- the notation the music is written in ----

TEST(SoundNotation, PitchNamesAreMidiNumbers) {
    // The octave number changes at C, so C4 is 60 and A4 is nine semitones up at 69. An accidental
    // may cross that border: Cb4 is 59, the B below. The rejected names show that the letter must
    // be a capital, the octave is required and nothing may follow it.
    EXPECT_EQ(parsePitch("C4"), 60);
    EXPECT_EQ(parsePitch("A4"), 69);
    EXPECT_EQ(parsePitch("F#3"), 54);
    EXPECT_EQ(parsePitch("Bb5"), 82);
    EXPECT_EQ(parsePitch("Cb4"), 59);
    for (const char* bad : {"H4", "C", "C#", "c4", "C4x"}) EXPECT_THROW(parsePitch(bad), std::invalid_argument) << bad;
}

TEST(SoundNotation, SeqPlacesNotesChordsAndRestsWithStickyLengths) {
    // A length holds until the next one is given, rests included. C4 starts at 0 and E4 at 0.5,
    // the rest fills 1 to 2, the chord takes the rest's length of 1, and D5 starts at 3. The rest
    // yields no note, which leaves five.
    Notes n = seq("C4:0.5 E4 r:1 G4+B4^ D5_:1/3");
    ASSERT_EQ(n.size(), 5u);
    EXPECT_DOUBLE_EQ(n[1].beat, 0.5);
    EXPECT_DOUBLE_EQ(n[1].beats, 0.5);
    EXPECT_DOUBLE_EQ(n[2].beat, 2.0);  // after the rest
    EXPECT_DOUBLE_EQ(n[3].beat, 2.0);  // same chord
    EXPECT_EQ(n[3].midi, 71);
    EXPECT_DOUBLE_EQ(n[2].vel, 1.0);
    EXPECT_DOUBLE_EQ(n[4].beat, 3.0);
    EXPECT_NEAR(n[4].beats, 1.0 / 3, 1e-12);
    EXPECT_LT(n[4].vel, n[0].vel);
    // The lengths must add up to the 4 beats asked for: 1+1+1 is refused and 1+1+2 is accepted.
    EXPECT_THROW(phrase("C4:1 D4:1 E4:1", 0, 4), std::logic_error);
    EXPECT_NO_THROW(phrase("C4:1 D4:1 E4:2", 0, 4));
}

TEST(SoundNotation, LinesFollowTheChordsAndApproachTheNextRoot) {
    Progression prog("C:4 G7:4");
    // The A step lands a semitone under the next chord's root: 54 before G at 55, and 47 before C
    // at 48. The 7 of G7 is the flat seventh, 55 + 10 = 65.
    Notes n = line(prog, {"R:1 3:1 5:1 A:1", "R:1 3:1 7:1 A:1"}, 3);
    std::vector<double> midi;
    for (const auto& x : n) midi.push_back(x.midi);
    // C E G then F# into G; G B F then B into the C the loop returns to.
    EXPECT_EQ(midi, (std::vector<double>{48, 52, 55, 54, 55, 59, 65, 47}));
    EXPECT_THROW(line(prog, {"R:1 5:1"}, 3), std::logic_error);
}

TEST(SoundNotation, CompsVoiceAboveTheFloorAndStopAtChordChanges) {
    Progression prog("Am:2 D7:2");
    // Sixteen marks cover four beats, so a mark is a quarter of a beat and the hits fall at 0 and
    // 1.5. Both are inside Am, giving two chords of three notes; D7 has no hit and adds none.
    Notes n = comp(prog, "x.....x.........", 57);
    ASSERT_EQ(n.size(), 6u);
    for (const auto& x : n) EXPECT_GE(x.midi, 57);
    EXPECT_EQ(n[0].midi, 57);  // A3, C4, E4
    EXPECT_EQ(n[2].midi, 64);
    EXPECT_DOUBLE_EQ(n[0].beats, 1.5);  // held to the next hit
    EXPECT_DOUBLE_EQ(n[3].beat, 1.5);
    EXPECT_DOUBLE_EQ(n[3].beats, 0.5);  // cut where D7 comes in, though the grid holds on
}

// A note ringing past the loop point has to come back in at the start.
TEST(SoundMixer, LoopsCarryTheirTailsRoundToTheStart) {
    Mixer m(22050, 7);
    m.note(Voice::Pad, 0.9, Tone{60, 0.5, 0.8, 0}, 1.0, 0.3);
    Audio a = m.loop(22050, ReverbSettings{}, 1.0, 0.1);
    // The result is exactly as long as the loop that was asked for, so the tail is folded into it
    // and not appended.
    ASSERT_EQ(a.samples.size(), 22050u);
    double head = 0;
    for (std::size_t i = 0; i < 2205; ++i) head += std::abs(a.samples[i]);
    EXPECT_GT(head / 2205, 0.02);
    EXPECT_LT(std::abs(a.samples.front() - a.samples.back()), 0.05);
}

}  // namespace
