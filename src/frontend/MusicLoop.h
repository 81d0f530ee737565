#pragma once
// The game's music, made by its own code: a loop of eight bars (pad chords, bass, an arpeggio,
// and in a level soft drums), rendered once into 16-bit stereo that repeats without a seam:
// every note's tail that runs past the end is laid over the start. The menu's is slow and in a
// major key, a level's quicker, in minor, with a beat.
#include <vector>

namespace vessar::frontend {

enum class MusicStyle { Menu, Level };

// Length of the loop in seconds.
double MusicLoopSeconds(MusicStyle style);
// Interleaved stereo samples of one loop; the same values on every run.
std::vector<short> RenderMusicLoop(MusicStyle style, int sampleRate);

}  // namespace vessar::frontend
