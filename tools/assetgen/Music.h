#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Chiptune composer: a track (tools/assets/music/NAME.json) is a list of
// sections with a chord per bar, a melody in note tokens and drum step
// strings; bass and arpeggio lines are derived from the chords by style.
namespace assetgen {

struct Track {
    std::vector<float> samples;  // mono at the track rate
    int rate = 44100;
    bool loop = true;
};

// The rendered track. A looping track is rendered around a circle: notes
// that ring past the end continue at the start, so the last sample runs
// straight into the first. False (logged) on a malformed track.
bool composeTrack(const nlohmann::json& track, Track& out);

// MIDI number of a note name such as "C4", "F#3" or "Bb5"; -1 when not a note.
int parseNote(const std::string& name);

}  // namespace assetgen
