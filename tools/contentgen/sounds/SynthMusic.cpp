/*
 * Composes the game's music in code and renders it to audio: the title theme, the menu and round
 * loops, and two short endings. Each public function fills a Song with tempo, length in beats and
 * reverb, writes melodies as text, derives accompaniment from a chord Progression or step grids,
 * and collects everything as Parts. Its last step hands the Song to renderLoop or renderOneShot.
 * Parts share one beat count starting at 0, so melody, chords and drums agree only while their
 * lengths match song.beats. The helpers at the top turn per-bar strings into notes on that
 * timeline.
 */
#include "contentgen/sounds/SynthMusic.h"

#include <string>
#include <vector>

#include "contentgen/sounds/SynthScore.h"

namespace contentgen::synth {
namespace {

// Takes the notes by value, so a caller can pass the same tune to several parts, or a transposed
// copy, and keep its own. Part fields that are not arguments here, such as strum, must be set on
// the returned object before it joins song.parts.
Part part(Voice voice, Notes notes, double gain, double send = 0.15, double articulation = 0.9) {
    Part p{voice, std::move(notes)};
    p.gain = gain;
    p.reverbSend = send;
    p.articulation = articulation;
    return p;
}

// A drum line bar by bar, the grids cycling: {"A", "A", "A", "fill"} puts a fill every fourth bar.
Notes drums(const std::vector<std::string_view>& perBar, int bars, double midi = 60) {
    Notes out;
    // perBar must hold at least one grid, because its size is the divisor. With two grids and
    // eight bars, bar 5 takes grid 1 and starts at beat 20. A grid needs 16 characters of 0.25
    // beat to fill its bar; midi gives the whole line one pitch.
    for (int b = 0; b < bars; ++b)
        append(out, grid(perBar[static_cast<std::size_t>(b) % perBar.size()], 0.25, b * 4.0, midi));
    return out;
}

// Selects notes by where they start, from fromBeat up to but not including toBeat. A note that
// starts inside keeps its full length even if it rings past the end, and nothing is shifted back
// to beat 0. The small tolerance keeps a note on its side of the boundary when summed beat lengths
// are off by a rounding error.
Notes within(const Notes& notes, double fromBeat, double toBeat) {
    Notes out;
    for (const auto& n : notes)
        if (n.beat >= fromBeat - 1e-9 && n.beat < toBeat - 1e-9) out.push_back(n);
    return out;
}

// Melodies are written a bar per string so miscounts are caught bar by bar.
Notes bars(const std::vector<std::string_view>& perBar, double startBeat = 0, double beatsPerBar = 4) {
    Notes out;
    // The start of each bar is computed from its index, not from the previous notes, so an
    // all-rest bar such as "r:4" still holds its place. With startBeat 8, the fourth string begins
    // at beat 20.
    for (std::size_t b = 0; b < perBar.size(); ++b)
        append(out, phrase(perBar[b], startBeat + static_cast<double>(b) * beatsPerBar, beatsPerBar));
    return out;
}

ReverbSettings hall() { return {0.86, 0.35, 0.02, 200}; }
ReverbSettings room() { return {0.78, 0.4, 0.01, 220}; }

}  // namespace

// A bright brass-led theme: stabs, two eight-bar phrases over a disco beat, then a held final chord.
Audio titleTheme() {
    // The chord lengths must add up to song.beats: here 52 beats, or 13 bars, about 23.6 seconds
    // at 132 bpm. The last C:4 is the bar of the held chord, starting at beat 48.
    Progression prog("C:4 G:4 C:4 Am:4 F:4 G:4 F:4 G:4 Em:2 Am:2 Dm:2 G:2 C:4 F:2 G:2 C:4");
    Song song;
    song.bpm = 132;
    song.beats = 52;
    song.room = hall();

    // These two bars are the introduction. They strike at beats 0, 1.5, 2.5 and 3.5, then at 4,
    // 5.5, 6.5 and 7, and the first two bass bars below use the same rhythm, so edit them
    // together.
    Notes stabs = bars({
        "C4+E4+G4+C5:0.5 r:1 C4+E4+G4+C5:0.5 r:0.5 C4+E4+G4+C5:0.5 r:0.5 D4+G4+B4+D5:0.5",
        "D4+G4+B4+D5:1 r:0.5 B3+D4+G4+B4:0.5 r:0.5 D4+G4+B4+D5:0.5 F4+G4+B4+F5:1",
    });
    // Starts at beat 8, after the stabs; its eleven bars end exactly at beat 52.
    Notes tune = bars({
        "C5:1.5 G4:0.5 C5:0.5 E5:1 D5:0.5",
        "C5:1.5 A4:0.5 C5:0.5 E5:0.5 A5:1",
        "A5:1 G5:0.5 F5:0.5 E5:0.5 F5:0.5 A5:1",
        "G5:2 F5:0.5 E5:0.5 D5:1",
        "F4:1 A4:0.5 C5:1 A4:0.5 C5:1",
        "D5:1 B4:0.5 D5:1 B4:0.5 D5:1",
        "E5:1.5 G5:0.5 A5:1.5 G5:0.5",
        "F5:1.5 E5:0.5 D5:1 B4:1",
        "C5:1.5 G4:0.5 C5:0.5 E5:1 G5:0.5",
        "A5:0.5 A5:0.5 G5:0.5 F5:0.5 G5:0.5 G5:0.5 B5:0.5 B5:0.5",
        "C6^:3.5 r:0.5",
    }, 8);
    Notes finalChord = phrase("C4+E4+G4+C5+E5:3.5 r:0.5", 48, 4);

    // One string per bar of the progression: two that follow the stabs, ten copies of the groove,
    // and one held root under the final chord, 13 in all. Lengthening the song means changing the
    // 10 as well, or the held note no longer falls on the last bar.
    std::vector<std::string> bassBars{"R:0.5 r:1 R:0.5 r:0.5 R:0.5 r:0.5 R:0.5", "R:1 r:0.5 R:0.5 r:0.5 R:0.5 R:1"};
    bassBars.insert(bassBars.end(), 10, "R:0.75 R:0.25 r:0.5 5:0.5 8:0.5 5:0.5 R:0.5 A:0.5");
    bassBars.push_back("R^:3.5 r:0.5");

    // Entries are staggered with within(): hats, piano and strings wait for the tune at beat 8,
    // and the glockenspiel doubles it an octave higher from 24. Stopping at 48 clears the piano,
    // hats and glockenspiel away from the final chord. In the crash line the lengths act as gaps,
    // so 8, 16, 16, 8 put hits at beats 0, 8, 24, 40 and 48. The timpani grid has eight steps of
    // 0.25 from beat 46, so its roll ends just as the last chord lands.
    song.parts = {
        part(Voice::Brass, stabs, 0.22, 0.2, 0.8),
        part(Voice::Brass, tune, 0.55, 0.25, 0.92),
        part(Voice::Brass, finalChord, 0.2, 0.3, 1.0),
        part(Voice::Glock, within(transpose(tune, 12), 24, 48), 0.2, 0.3),
        part(Voice::Bass, line(prog, bassBars, 2), 0.7, 0.02, 0.85),
        part(Voice::Piano, within(comp(prog, "x..x..x...x..x..", 55), 8, 48), 0.18, 0.15, 0.7),
        part(Voice::Strings, within(pads(prog, 60), 8, 52), 0.13, 0.3, 1.0),
        part(Voice::Kick, drums({"x.....x.....x.x.", "x.....x...x.x...", "x...x...x...x..."}, 12), 0.85, 0.0),
        part(Voice::Kick, grid("x", 1, 48), 1.0, 0.0),
        part(Voice::Snare,
             drums({"................", "........x.x.xxxx", "....x.......x...", "....x.......x...",
                    "....x.......x...", "....x.......x.xx", "....x.......x...", "....x.......x...",
                    "....x.......x...", "....x.......x.xx", "....x.......x...", "....x...-ooooxxx"},
                   12),
             0.55, 0.1),
        part(Voice::HatClosed, within(drums({"x...x...x...x..."}, 12), 8, 48), 0.25, 0.0),
        part(Voice::HatOpen, within(drums({"..o...o...o...o."}, 12), 8, 48), 0.18, 0.05),
        part(Voice::Crash, seq("C4:8 C4:16 C4:16 C4:8 C4:4", 0), 0.4, 0.2),
        part(Voice::Timpani, seq("C3:4 G2:4", 0), 0.5, 0.2),
        part(Voice::Timpani, scaled(grid("--ooooxx", 0.25, 46, 43), 0.8), 0.5, 0.2),
        part(Voice::Timpani, seq("C3^:4", 48), 0.7, 0.3),
    };
    return renderOneShot(song, kMusicRate, 101, 0.9, 25.5);
}

// Relaxed and friendly: marimba tune over electric piano, a soft shaker groove.
Audio menuLoop() {
    // Eight bars, 32 beats, matching song.beats. The last chord, C7, is the dominant of F, so the
    // harmony leads back into the first bar when the loop restarts.
    Progression prog("F:4 Dm:4 Bb:4 C:4 F:4 Am:4 Bb:4 Gm7:2 C7:2");
    Song song;
    song.bpm = 108;
    song.beats = 32;
    song.room = room();
    Notes tune = bars({
        "C5:0.5 A4:0.5 C5:0.5 F5:1 E5:0.5 D5:0.5 C5:0.5",
        "D5:1.5 A4:0.5 F4:1 r:1",
        "D5:0.5 Bb4:0.5 D5:0.5 F5:1 G5:0.5 F5:0.5 D5:0.5",
        "E5:1.5 C5:0.5 G4:1 r:1",
        "C5:0.5 A4:0.5 C5:0.5 F5:1 G5:0.5 A5:0.5 F5:0.5",
        "E5:1.5 C5:0.5 A4:1 r:1",
        "Bb4:0.5 D5:0.5 F5:0.5 G5:1 F5:0.5 D5:0.5 F5:0.5",
        "E5:1 G5:1 C5:1 r:1",
    });
    // The glockenspiel joins only from beat 16, an octave above the marimba, so the second half of
    // the loop sounds fuller than the first.
    song.parts = {
        part(Voice::Marimba, tune, 0.6, 0.25),
        part(Voice::Glock, within(transpose(tune, 12), 16, 32), 0.12, 0.3),
        part(Voice::EPiano, comp(prog, "x.....x...x.x...", 53), 0.17, 0.2, 0.8),
        part(Voice::Pad, pads(prog, 57), 0.1, 0.3, 1.0),
        part(Voice::Bass, line(prog, {"R:1.5 5:0.5 r:0.5 8:0.5 5:0.5 A:0.5"}, 2), 0.65, 0.02, 0.85),
        part(Voice::Kick, drums({"x.......x.x....."}, 8), 0.6, 0.0),
        part(Voice::Rim, drums({"....x.......x..."}, 8), 0.3, 0.1),
        part(Voice::Shaker, drums({"o-o-o-o-o-o-o-o-"}, 8), 0.2, 0.05),
    };
    return renderLoop(song, kMusicRate, 102);
}

// Sneaky: walking upright bass, swung ride, finger snaps and a muted trumpet creeping chromatically.
Audio bedBackstreetDetective() {
    Progression prog("Dm:4 Dm:4 Gm:4 Gm:4 Bb7:4 A7:4 Dm:4 A7:4");
    Song song;
    song.bpm = 116;
    song.beats = 32;
    // The strings below are written in plain eighths, such as the ride's hits at beats 1 and 1.5.
    // The uneven feel comes from this setting, so do not write it into the note lengths too.
    song.swing = 0.7;
    song.room = room();
    Notes tune = bars({
        "r:1 A4:0.5 Bb4:0.5 A4:1 r:0.5 F4:0.5",
        "G#4:0.5 A4:1.5 r:2",
        "r:1 D5:0.5 Eb5:0.5 D5:1 r:0.5 Bb4:0.5",
        "C#5:0.5 D5:1.5 r:2",
        "F5:0.5 r:0.5 D5:0.5 r:0.5 Ab4:1 Bb4:1",
        "A4:0.5 r:0.5 C#5:0.5 r:0.5 E5:1 G5:1",
        "F5:1.5 E5:0.5 D5:0.5 A4:0.5 F4:1",
        "E4:0.5 F4:0.5 G#4:0.5 A4:0.5 C#5:1 r:1",
    });
    // The two bass patterns alternate bar by bar, so the walk does not repeat the same shape under
    // repeated chords such as the opening pair of Dm bars.
    song.parts = {
        part(Voice::MutedBrass, tune, 0.55, 0.2, 0.85),
        part(Voice::Vibes, comp(prog, "......x.......x.", 57), 0.16, 0.25, 0.5),
        part(Voice::Upright, line(prog, {"R:1 3:1 5:1 A:1", "R:1 5:1 6:1 A:1"}, 2), 0.75, 0.05, 0.95),
        part(Voice::Ride, drums({"x...x.x.x...x.x."}, 8), 0.3, 0.1),
        part(Voice::HatClosed, drums({"....o.......o..."}, 8), 0.2, 0.0),
        part(Voice::Snap, drums({"....x.......x..."}, 8), 0.35, 0.2),
        part(Voice::Brush, drums({"o...-...o...-..."}, 8), 0.25, 0.05),
        part(Voice::Kick, drums({"-.......-......."}, 8), 0.5, 0.0),
    };
    return renderLoop(song, kMusicRate, 103);
}

// Sunny calypso: steel drum tune, marimba off-beats, bouncing bass, congas and shaker.
Audio bedBeachBalls() {
    Progression prog("G:4 C:4 D:4 G:4 Em:4 C:4 D7:4 G:4");
    Song song;
    song.bpm = 124;
    song.beats = 32;
    song.room = room();
    Notes tune = bars({
        "D5:0.5 B4:0.5 D5:0.5 G5:1 F#5:0.5 E5:0.5 D5:0.5",
        "E5:0.75 E5:0.75 G5:0.5 E5:1 C5:1",
        "F#5:0.5 D5:0.5 F#5:0.5 A5:1 G5:0.5 F#5:0.5 E5:0.5",
        "D5:1.5 B4:0.5 G4:1 r:1",
        "B4:0.5 E5:0.5 G5:0.5 B5:1 A5:0.5 G5:0.5 E5:0.5",
        "G5:0.75 E5:0.75 C5:0.5 E5:1 G5:1",
        "A5:0.5 F#5:0.5 D5:0.5 C5:1 A4:0.5 B4:0.5 C5:0.5",
        "B4:1 D5:0.5 G5:1.5 r:1",
    });
    // Kept as a named variable because strum is not an argument of part() and has to be set before
    // the part is copied into the list.
    Part uke = part(Voice::Uke, comp(prog, "x...x.o...x.o...", 55), 0.18, 0.15, 0.8);
    uke.strum = 0.012;
    // The two conga lines are one pattern split by pitch: the higher drum plays steps 2, 4 and 14,
    // the lower one 6, 8, 10 and 12. They never share a step, so keep them apart when changing
    // either.
    song.parts = {
        part(Voice::SteelDrum, tune, 0.6, 0.25),
        part(Voice::Marimba, comp(prog, "..x...x...x...x.", 60), 0.15, 0.15),
        uke,
        part(Voice::Bass, line(prog, {"R:1 r:0.5 R:0.5 5:1 r:0.5 3:0.5"}, 2), 0.7, 0.02, 0.7),
        part(Voice::Kick, drums({"x...x...x...x..."}, 8), 0.6, 0.0),
        part(Voice::Rim, drums({"...x..x....x..x."}, 8), 0.3, 0.1),
        part(Voice::Conga, drums({"..x.x.........x."}, 8, 64), 0.3, 0.1),
        part(Voice::Conga, drums({"......x.o.x.o..."}, 8, 57), 0.35, 0.1),
        part(Voice::Shaker, drums({"x-o-x-o-x-o-x-o-"}, 8), 0.2, 0.05),
        part(Voice::Clap, drums({"....x.......x..."}, 8), 0.2, 0.15),
    };
    return renderLoop(song, kMusicRate, 104);
}

// A chase: staccato minor ostinato, trumpet line, driving drums and a snare roll into the restart.
Audio bedCopsRobbers() {
    Progression prog("Em:4 Em:4 C:4 B7:4 Em:4 Em:4 C:2 D:2 B7:4");
    Song song;
    song.bpm = 152;
    song.beats = 32;
    song.room = room();
    Notes tune = bars({
        "E5:0.5 r:0.25 E5:0.25 G5:0.5 r:0.25 E5:0.25 B5:0.5 A5:0.5 G5:0.5 F#5:0.5",
        "G5:0.5 E5:0.5 B4:1 r:2",
        "E5:0.5 r:0.25 E5:0.25 G5:0.5 r:0.25 E5:0.25 C6:0.5 B5:0.5 A5:0.5 G5:0.5",
        "F#5:1 D#5:0.5 F#5:0.5 B4:1 r:1",
        "E5:0.5 r:0.25 E5:0.25 G5:0.5 r:0.25 E5:0.25 B5:0.5 A5:0.5 G5:0.5 F#5:0.5",
        "G5:0.5 A5:0.5 B5:1 r:1 B4:0.5 D5:0.5",
        "E5:0.5 G5:0.5 C6:1 D5:0.5 F#5:0.5 A5:1",
        "B5:0.5 A5:0.5 F#5:0.5 D#5:0.5 B4:0.5 r:0.5 B4:0.25 B4:0.25 r:0.5",
    });
    // The two bass literals have no comma between them, so they join into a single bar of sixteen
    // 0.25-beat notes; the space ending the first keeps the tokens apart. The snare's four grids
    // cycle, so the busy one closes bars 4 and 8, the latter leading into the restart. The tom
    // needs all eight grids, silent ones included, so that its two hits at beats 12 and 12.5 come
    // once per loop.
    song.parts = {
        part(Voice::Brass, tune, 0.55, 0.2, 0.6),
        part(Voice::SynthBass, line(prog, {"R:0.25 R:0.25 8:0.25 R:0.25 R:0.25 R:0.25 8:0.25 R:0.25 "
                                           "R:0.25 R:0.25 8:0.25 R:0.25 5:0.25 R:0.25 b7:0.25 8:0.25"},
                                     2),
             0.7, 0.02, 0.55),
        part(Voice::Pizz, line(prog, {"8:0.5 10:0.5 12:0.5 10:0.5 8:0.5 10:0.5 12:0.5 10:0.5"}, 4), 0.3, 0.15),
        part(Voice::Brass, comp(prog, "..x..x....x..x..", 55), 0.12, 0.15, 0.4),
        part(Voice::Kick, drums({"x.x...x.x.x...x."}, 8), 0.85, 0.0),
        part(Voice::Snare, drums({"....x.......x...", "....x.......x..-", "....x.......x...", "....x...x.xxoxxx"}, 8),
             0.5, 0.1),
        part(Voice::HatClosed, drums({"xoxoxoxoxoxoxoxo"}, 8), 0.2, 0.0),
        part(Voice::Tom, drums({"................", "................", "................", "x.o.............",
                                "................", "................", "................", "................"},
                               8, 45),
             0.4, 0.1),
        part(Voice::Crash, grid("x", 1, 0), 0.4, 0.2),
    };
    return renderLoop(song, kMusicRate, 105);
}

// Funky: syncopated bass with blue notes, clav on the sixteenths, ghosted snare, devilish stabs.
Audio bedFunkyDevil() {
    Progression prog("E7:4 E7:4 A7:4 A7:4 E7:4 G7:2 A7:2 B7:4 E7:4");
    Song song;
    song.bpm = 104;
    song.beats = 32;
    song.room = room();
    // The short chord before each longer one lowers the third by a semitone: G natural slides to
    // G# over E7, and C to C# over A7. Over B7 the middle chord dips a semitone from D#5+F#5+A5 in
    // two of its notes and returns.
    Notes stabs = bars({
        "r:4",
        "r:2.5 G4+B4+D5:0.25 r:0.25 G#4+B4+D5:0.5 r:0.5",
        "r:4",
        "r:2.5 C5+E5+G5:0.25 r:0.25 C#5+E5+G5:0.5 r:0.5",
        "r:4",
        "r:4",
        "D#5+F#5+A5:0.5 r:0.5 D#5+F#5+A5:0.25 r:0.75 D5+F5+A5:0.5 D#5+F#5+A5:0.5 r:1",
        "r:2.5 G4+B4+D5:0.25 r:0.25 G#4+B4+D5:0.5 r:0.5",
    });
    Notes riff = bars({
        "r:4", "r:4", "r:4", "r:4",
        "E5:0.25 G5:0.25 A5:0.25 A#5:0.25 B5:0.5 r:0.5 D6:0.25 B5:0.25 r:0.5 A5:0.5 G5:0.5",
        "F5:0.5 G5:0.5 A5:0.5 B5:0.5 r:2",
        "F#5:0.25 A5:0.25 B5:0.5 D6:0.5 B5:0.5 A5:1 r:1",
        "G5:0.25 G#5:0.25 B5:0.5 E5:0.5 r:2.5",
    });
    // The open hat plays step 14 of the bar, and the closed hat's grid leaves just that step
    // empty, so the two do not sound together. The organ enters at beat 16, where the riff's four
    // rest bars end.
    song.parts = {
        part(Voice::Bass,
             line(prog, {"R^:0.5 r:0.25 R:0.25 8:0.25 r:0.25 R:0.25 b3:0.25 3:0.25 r:0.25 5:0.25 r:0.25 b7:0.25 8:0.25 "
                         "5:0.25 A:0.25"},
                  2),
             0.9, 0.02, 0.7),
        part(Voice::Clav, comp(prog, "x.-x.-x.o.-xo-x.", 60), 0.15, 0.1, 0.6),
        part(Voice::Organ, within(pads(prog, 55), 16, 32), 0.1, 0.2, 0.95),
        part(Voice::Brass, stabs, 0.22, 0.2, 0.8),
        part(Voice::Lead, riff, 0.4, 0.2, 0.85),
        part(Voice::Kick, drums({"x.x....x..x..x..", "x.x....x..x....."}, 8), 0.85, 0.0),
        part(Voice::Snare, drums({"....x..-.-..x..-", "....x..-.-..x.-o"}, 8), 0.5, 0.1),
        part(Voice::HatClosed, drums({"xoxoxoxoxoxoxo.o"}, 8), 0.2, 0.0),
        part(Voice::HatOpen, drums({"..............o."}, 8), 0.2, 0.05),
    };
    return renderLoop(song, kMusicRate, 106);
}

// Tiptoeing: staccato pizzicato steps with rests between, tick-tock woodblock, a twinkle at phrase ends.
Audio bedFurtiveFootsteps() {
    Progression prog("Am:4 E7:4 Am:4 E7:4 Dm:4 Am:4 B7:2 E7:2 Am:2 E7:2");
    Song song;
    song.bpm = 104;
    song.beats = 32;
    song.room = room();
    Notes tune = bars({
        "A3:0.5 r:0.5 C4:0.5 r:0.5 E4:0.5 r:0.5 D#4:0.25 E4:0.25 r:0.5",
        "G#3:0.5 r:0.5 B3:0.5 r:0.5 D4:0.5 r:0.5 C#4:0.25 D4:0.25 r:0.5",
        "A3:0.5 r:0.5 C4:0.5 r:0.5 E4:0.5 r:0.5 A4:0.5 r:0.5",
        "G#4:0.5 r:0.5 E4:0.5 r:0.5 B3:0.5 D4:0.5 r:1",
        "F4:0.5 r:0.5 A4:0.5 r:0.5 D5:0.5 r:0.5 C#5:0.25 D5:0.25 r:0.5",
        "E4:0.5 r:0.5 A4:0.5 r:0.5 C5:0.5 r:0.5 B4:0.25 C5:0.25 r:0.5",
        "D#4:0.5 F#4:0.5 A4:0.5 r:0.5 G#4:0.5 B4:0.5 D5:0.5 r:0.5",
        "C5:0.5 r:0.5 A4:0.5 r:0.5 E4:0.25 r:0.25 E4:0.25 r:0.25 E3:0.5 r:0.5",
    });
    // The tune is written low and sounds an octave higher, so A3 in the strings is heard as A4.
    // The woodblocks take turns, 86 on beats 0 and 2 and 79 on beats 1 and 3, which makes the
    // tick-tock. The triangle rests 15.5 beats and then spaces its hits 16 apart, at 15.5 and
    // 31.5, the last eighth of each half.
    song.parts = {
        part(Voice::Pizz, transpose(tune, 12), 0.6, 0.2),
        part(Voice::Pizz, line(prog, {"R:0.5 r:1.5 5-:0.5 r:1.5"}, 2), 0.6, 0.1),
        part(Voice::MutedBrass, within(pads(prog, 52), 16, 32), 0.06, 0.2, 0.7),
        part(Voice::WoodBlock, drums({"x.......x......."}, 8, 86), 0.25, 0.1),
        part(Voice::WoodBlock, drums({"....o.......o..."}, 8, 79), 0.25, 0.1),
        part(Voice::Triangle, seq("r:15.5 E6:16 E6:0.5"), 0.15, 0.3),
        part(Voice::Brush, drums({"o.-.o.-.o.-.o.-."}, 8), 0.15, 0.05),
    };
    return renderLoop(song, kMusicRate, 107);
}

// Cheerful: whistled tune doubled by glockenspiel, strummed ukulele, hand claps.
Audio bedHappyDays() {
    Progression prog("D:4 Bm:4 G:4 A:4 D:4 Bm:4 G:2 A:2 D:4");
    Song song;
    song.bpm = 120;
    song.beats = 32;
    song.room = room();
    Notes tune = bars({
        "F#5:1 A5:0.5 F#5:0.5 D5:1 E5:0.5 F#5:0.5",
        "D5:1.5 B4:0.5 B4:1 r:1",
        "G5:1 B5:0.5 G5:0.5 D5:1 E5:0.5 F#5:0.5",
        "E5:2 C#5:1 r:1",
        "F#5:1 A5:0.5 F#5:0.5 D6:1 B5:0.5 A5:0.5",
        "B5:1.5 F#5:0.5 D5:1 r:1",
        "G5:0.5 F#5:0.5 E5:0.5 D5:0.5 E5:1 C#5:1",
        "D5:2 r:2",
    });
    Part uke = part(Voice::Uke, comp(prog, "x.o.x.oxo.o.x.o.", 57), 0.2, 0.15, 0.85);
    uke.strum = 0.015;
    // Whistle and glockenspiel get the same notes at the same pitch; the glockenspiel's gain of
    // 0.15 against 0.5 keeps it as a shine on the tune, not a second voice.
    song.parts = {
        part(Voice::Whistle, tune, 0.5, 0.25, 0.9),
        part(Voice::Glock, tune, 0.15, 0.25),
        uke,
        part(Voice::Bass, line(prog, {"R:1 5-:1 R:1 5-:0.5 A:0.5"}, 2), 0.65, 0.02, 0.8),
        part(Voice::Kick, drums({"x.......x.x....."}, 8), 0.6, 0.0),
        part(Voice::Clap, drums({"....x.......x..."}, 8), 0.35, 0.15),
        part(Voice::HatClosed, drums({"x.o.x.o.x.o.x.o."}, 8), 0.18, 0.0),
        part(Voice::Shaker, drums({"--o---o---o---o-"}, 8), 0.2, 0.05),
    };
    return renderLoop(song, kMusicRate, 108);
}

// Honky-tonk: a detuned upright piano, stride left hand and bluesy right, brushes behind.
Audio bedHonkyTonk() {
    Progression prog("G:4 C:4 G:4 D7:4 G:4 C:4 D7:4 G:2 D7:2");
    Song song;
    song.bpm = 128;
    song.beats = 32;
    song.swing = 0.8;
    song.room = room();
    // Pairs such as A#4:0.25 B4:0.75 are a quick slide from the minor to the major third of G.
    // Together they fill one beat, so the rest of the bar stays in place.
    Notes right = bars({
        "A#4:0.25 B4:0.75 D5:0.5 E5:0.5 G5:1 E5:0.5 D5:0.5",
        "E5:0.5 G5:0.5 C6:1 A#5:0.5 G5:0.5 E5:1",
        "D5:0.5 D5:0.5 B4:0.5 G4:0.5 A#4:0.25 B4:0.75 D5:1",
        "F#5:0.5 A5:0.5 C6:1 A5:0.5 F#5:0.5 D5:1",
        "G5+B5:1 G5+B5:0.5 G5+B5:0.5 A#5:0.25 B5:0.75 G5:1",
        "E5+G5:1 E5+G5:0.5 C5+E5:0.5 D#5:0.25 E5:0.75 C5:1",
        "D5:0.5 F#5:0.5 A5:0.5 C6:0.5 B5:0.5 A5:0.5 F#5:0.5 D5:0.5",
        "G5:1 D5:0.5 B4:0.5 A4:0.5 C5:0.5 D5:0.5 F#5:0.5",
    });
    // Three piano parts make one player. The second puts bass notes on beats 0 and 2 and the third
    // answers with chords on beats 1 and 3; together they are the stride left hand under the tune.
    song.parts = {
        part(Voice::HonkyPiano, right, 0.5, 0.15, 0.85),
        part(Voice::HonkyPiano, line(prog, {"R:1 r:1 5-:1 r:1"}, 2), 0.45, 0.1, 0.8),
        part(Voice::HonkyPiano, comp(prog, "....x.......x...", 55), 0.2, 0.1, 0.6),
        part(Voice::Upright, line(prog, {"R:1 5-:1 R:1 5-:1"}, 2), 0.45, 0.05),
        part(Voice::Brush, drums({"o...x...o...x..."}, 8), 0.25, 0.05),
        part(Voice::Snare, drums({"....-.......-..."}, 8), 0.3, 0.1),
        part(Voice::Ride, drums({"x...x.x.x...x.x."}, 8), 0.2, 0.1),
    };
    return renderLoop(song, kMusicRate, 109);
}

// Tense: pulsing low synth with a flat-nine push, dark pad, half-time drums, clashing brass.
Audio bedMeanStreets() {
    Progression prog("Cm:4 Cm:4 Ab:4 G:4 Cm:4 Cm:4 Fm:2 Ab:2 G:4");
    Song song;
    song.bpm = 100;
    song.beats = 32;
    song.room = hall();
    Notes stabs = bars({
        "r:4", "r:3 G4+Ab4:0.5 r:0.5", "r:4", "r:2 F#4+G4+B4:0.5 r:0.5 F#4+G4+B4:0.5 r:0.5",
        "r:4", "r:3 G4+Ab4:0.5 r:0.5", "r:4", "r:2 F4+F#4+B4:0.5 r:0.5 F#4+G4+B4:1",
    });
    // The strings are a single phrase of 32 beats, one four-beat note per bar, so its length
    // argument is 32 and not 4. The electric piano goes through drums(), which repeats pitch 79, a
    // G, whatever the chord. The bass reaches its b2 on beat 3 of each bar. One snare hit per bar,
    // on beat 2, gives the half-time feel.
    song.parts = {
        part(Voice::SynthBass, line(prog, {"R^:0.5 R:0.5 8:0.5 R:0.5 R:0.5 R:0.5 b2:0.5 R:0.5"}, 2), 0.7, 0.02, 0.7),
        part(Voice::Pad, pads(prog, 55), 0.15, 0.35, 1.0),
        part(Voice::Strings, phrase("Eb5:4 D5:4 C5:4 B4:4 Eb5:4 F5:4 Ab5:4 G5:4", 0, 32), 0.25, 0.35, 1.0),
        part(Voice::EPiano, drums({"..x...x...x..o.x"}, 8, 79), 0.15, 0.3, 0.5),
        part(Voice::Brass, stabs, 0.22, 0.25, 0.7),
        part(Voice::Kick, drums({"x......x..x.....", "x......x..x...x."}, 8), 0.85, 0.0),
        part(Voice::Snare, drums({"........x......."}, 8), 0.6, 0.25),
        part(Voice::HatClosed, drums({"-.-.o.-.-.-.o.-."}, 8), 0.2, 0.0),
    };
    return renderLoop(song, kMusicRate, 110);
}

// Open road: eighth-note bass, chiming guitar arpeggios, airy pad, rock beat, soaring lead.
Audio bedOpenHighways() {
    Progression prog("A:4 E:4 F#m:4 D:4 A:4 E:4 D:4 E:4");
    Song song;
    song.bpm = 138;
    song.beats = 32;
    song.room = hall();
    Notes tune = bars({
        "E5:1.5 C#5:0.5 E5:1 A5:1",
        "G#5:2 F#5:1 E5:1",
        "F#5:1.5 C#5:0.5 F#5:1 A5:1",
        "F#5:2 E5:1 D5:1",
        "E5:1.5 C#5:0.5 E5:1 A5:1",
        "B5:2 G#5:1 E5:1",
        "F#5:1 A5:1 D6:1 C#6:1",
        "B5:2 G#5:1 B5:1",
    });
    // The drum cycles have different lengths, two bars for the kick and four for the snare, and
    // both divide the eight bars evenly, so the loop ends on a complete cycle. Crashes fall at
    // beats 0 and 16.
    song.parts = {
        part(Voice::Lead, tune, 0.45, 0.3, 0.95),
        part(Voice::Pluck, line(prog, {"R:0.5 5:0.5 8:0.5 5:0.5 10:0.5 5:0.5 8:0.5 5:0.5"}, 4), 0.3, 0.2),
        part(Voice::Pad, pads(prog, 57), 0.12, 0.35, 1.0),
        part(Voice::Bass, line(prog, {"R^:0.5 R:0.5 R:0.5 R:0.5 R:0.5 R:0.5 R:0.5 R:0.5"}, 2), 0.65, 0.02, 0.8),
        part(Voice::Kick, drums({"x.....x.x.......", "x.....x.x...x..."}, 8), 0.85, 0.0),
        part(Voice::Snare, drums({"....x.......x...", "....x.......x...", "....x.......x...", "....x.......x.ox"}, 8),
             0.55, 0.15),
        part(Voice::HatClosed, drums({"x.o.x.o.x.o.x.o."}, 8), 0.2, 0.0),
        part(Voice::Crash, seq("C4:16 C4:16"), 0.4, 0.2),
    };
    return renderLoop(song, kMusicRate, 111);
}

// Punk: fast palm-muted then open power chords, root-note bass, pounding beat, a shouting lead.
Audio bedPunkRocker() {
    Progression prog("E:4 E:4 C:4 D:4 E:4 E:4 A:2 B:2 E:2 D:2");
    Song song;
    song.bpm = 184;
    song.beats = 32;
    song.room = room();
    Notes lead = bars({
        "r:4", "r:4", "r:4", "r:4",
        "B4:0.5 B4:0.5 B4:0.5 G4:0.5 A4:1 B4:1",
        "B4:0.5 B4:0.5 D5:0.5 B4:0.5 A4:1 G4:1",
        "A4:1 C#5:1 B4:1 D#5:1",
        "E5:2 D5:1 F#4:1",
    });
    // The lead rests for four bars, so the second crash at beat 16 marks its entry. The last of
    // the four snare grids fills beats 2 to 4 with sixteenths, which announces both that entry and
    // the restart of the loop.
    song.parts = {
        part(Voice::PowerChord, line(prog, {"R^:0.5 R_:0.5 R_:0.5 R_:0.5 R^:0.5 R_:0.5 R:0.5 R:0.5"}, 3), 0.5, 0.05,
             0.9),
        part(Voice::Bass, line(prog, {"R:0.5 R:0.5 R:0.5 R:0.5 R:0.5 R:0.5 R:0.5 R:0.5"}, 2), 0.7, 0.0, 0.8),
        part(Voice::Lead, lead, 0.35, 0.2, 0.9),
        part(Voice::Kick, drums({"x.x.....x.x.....", "x.x.....x.x.....", "x.x.....x.x.....", "x.x.....x.x.x.x."}, 8),
             0.9, 0.0),
        part(Voice::Snare, drums({"....x.......x...", "....x.......x...", "....x.......x...", "....x...xxxxxxxx"}, 8),
             0.6, 0.1),
        part(Voice::HatClosed, drums({"x.x.x.x.x.x.x.x."}, 8), 0.22, 0.0),
        part(Voice::Crash, seq("C4:16 C4:16"), 0.4, 0.15),
    };
    return renderLoop(song, kMusicRate, 112);
}

// The final round: every bar the harmony climbs a semitone in octave-less tones, so after twelve
// bars it is back where it began and the climb never ends; a clock ticks over a racing heart.
Audio pyramidLoop() {
    Song song;
    song.bpm = 96;
    // Twelve bars of four beats, one bar per semitone of the octave. The count must stay a
    // multiple of twelve, or the harmony would jump where the loop restarts.
    song.beats = 48;
    song.room = hall();
    // Semitones above the bar's root for each sixteenth: mostly the root, with the fifth (7),
    // minor third (3) and second (2) as passing notes.
    static constexpr int pulse[16] = {0, 0, 7, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 3, 2, 0};
    Notes pulses, chords;
    for (int bar = 0; bar < 12; ++bar) {
        // Adding bar to the pitch is what makes the climb. In bar 5 the root is 53, and step 2
        // adds 7, giving pitch 60 at beat 20.5. Steps on a beat are played at 1.0 and the others
        // at 0.6 so that the pulse stays clear.
        for (int s = 0; s < 16; ++s)
            pulses.push_back({bar * 4.0 + s * 0.25, 0.25, 48.0 + bar + pulse[s], s % 4 == 0 ? 1.0 : 0.6, 0});
        // A minor triad held for the whole bar, rising with the pulse: 60, 63, 67 in the first bar
        // and 71, 74, 78 in the twelfth.
        for (int iv : {0, 3, 7}) chords.push_back({bar * 4.0, 4.0, 60.0 + bar + iv, 0.7, 0});
    }
    song.parts = {
        part(Voice::ShepardPulse, pulses, 0.5, 0.15, 0.7),
        part(Voice::ShepardPad, chords, 0.2, 0.35, 1.0),
        part(Voice::WoodBlock, drums({"x.......x......."}, 12, 88), 0.3, 0.1),
        part(Voice::WoodBlock, drums({"....o.......o..."}, 12, 81), 0.3, 0.1),
        part(Voice::Kick, drums({"x..o....x..o...."}, 12), 0.7, 0.0),
        part(Voice::Tom, drums({"x..............."}, 12, 38), 0.45, 0.3),
        part(Voice::Snare, drums({"............-o-o", "............-oox"}, 12), 0.3, 0.2),
        part(Voice::Shaker, drums({"o.-.o.-.o.-.o.-."}, 12), 0.15, 0.05),
    };
    return renderLoop(song, kMusicRate, 113);
}

// A short victory fanfare: triplet pick-up, rising call, timpani and a long bright chord.
Audio victoryFanfare() {
    Song song;
    song.bpm = 120;
    song.beats = 10;
    song.room = hall();
    // The three notes of 1/3 beat fill beat 0, so the call proper starts on beat 1. The high C6
    // arrives at beat 6, and the other parts are laid out around that moment.
    Notes call = phrase("G4:1/3 G4:1/3 G4:1/3 C5:1 E5:0.5 D5:0.5 C5:0.5 E5:0.5 G5:1.5 E5:0.5 C6^:3 r:1", 0, 10);
    Notes harmony = phrase("r:1 E4:1 G4:0.5 F4:0.5 E4:0.5 G4:0.5 B4:1.5 G4:0.5 G5+E5:3 r:1", 0, 10);
    Notes chord = phrase("r:6 C4+G4+C5:3 r:1", 0, 10);
    // Everything meets at beat 6: chord, strings, bass, timpani, crash and kick. The snare grid
    // uses steps of 0.125, so its 16 marks cover beats 4 to 6 and roll straight into it. From
    // there the glockenspiel runs up C, E, G, C in sixteenths and holds E7 from beat 7.
    song.parts = {
        part(Voice::Brass, call, 0.6, 0.3, 0.92),
        part(Voice::Brass, harmony, 0.35, 0.3, 0.92),
        part(Voice::Brass, chord, 0.2, 0.3, 1.0),
        part(Voice::Strings, phrase("r:6 C4+E4+G4+C5:3.5 r:0.5", 0, 10), 0.15, 0.3),
        part(Voice::Bass, phrase("r:1 C2:1 r:2 G2:1 r:1 C2^:3 r:1", 0, 10), 0.6, 0.05),
        part(Voice::Timpani, phrase("r:1 C3:1 r:2 G2:1 r:1 C3^:4", 0, 10), 0.5, 0.2),
        part(Voice::Snare, scaled(grid("--------oooooooo", 0.125, 4), 0.9), 0.4, 0.15),
        part(Voice::Crash, seq("r:1 C4:5 C4:4"), 0.45, 0.2),
        part(Voice::Kick, seq("r:1 C4:5 C4:4"), 0.8, 0.0),
        part(Voice::Glock, seq("r:6 C6:0.25 E6:0.25 G6:0.25 C7:0.25 E7:2"), 0.25, 0.35),
    };
    return renderOneShot(song, kEffectRate, 114, 0.9, 6.5);
}

// Sad trombone: three falling notes and a long wobbling last one that sags flat.
Audio sadTrombone() {
    Song song;
    song.bpm = 100;
    song.beats = 8;
    song.room = room();
    Notes fall = phrase("G3:0.75 F#3:0.75 F3:0.75 E3:3.5", 0, 5.75);
    // Only the last note bends. It has to be set before the lower octave is made from fall, since
    // a change made afterwards would reach the upper trombone alone.
    fall.back().bend = -0.6;
    Notes low = transpose(fall, -12);
    // The timpani waits 2.25 beats, the length of the three short notes, so it strikes together
    // with the long E.
    song.parts = {
        part(Voice::Trombone, fall, 0.7, 0.25, 0.75),
        part(Voice::Trombone, low, 0.3, 0.15, 0.75),
        part(Voice::Timpani, seq("r:2.25 E2_:1"), 0.4, 0.2),
    };
    return renderOneShot(song, kEffectRate, 115, 0.85, 4.6);
}

}  // namespace contentgen::synth
