/*
 * Composes a track from its JSON description and renders it to floating-point samples.
 * composeTrack works in two passes: it walks the sections in playing order and collects notes and
 * drum hits on a grid of sixteenths, then renders voice by voice, adds the echo and sums the
 * voices before normalising. Notes and hits carry steps counted from the start of the track, so
 * rendering no longer needs the sections. In a looping track, sound that runs past the end is
 * wrapped to the start.
 */
#include "tools/assetgen/Music.h"
#include "tools/assetgen/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "platform/Log.h"
#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

using Json = nlohmann::json;

constexpr int kStepsPerBar = 16;    // sixteenth notes
constexpr double kTailSeconds = 3;  // room for the last notes of a one-shot track to ring out
constexpr float kPeak = 0.8f;
constexpr double kEndFade = 0.05;   // seconds, end of a one-shot track

std::string str(const Json& j, const char* key, const std::string& fallback = {}) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Attack, decay, release and vibDelay are in seconds, vib in semitones, detune in cents. Legato is
// the share of the note's length held before the release starts, and echo is the feedback of the
// repeats.
struct Instrument {
    Wave wave = Wave::Square;
    double duty = 0.5, attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.05, vol = 0.2;
    double vib = 0, vibDelay = 0.15, lp = 6000, detune = 0, legato = 0.9, echo = 0;
};

Instrument readInstrument(const Json& j) {
    Instrument in;
    in.wave = parseWave(str(j, "wave", "square"));
    in.duty = num(j, "duty", in.duty);
    in.attack = num(j, "a", in.attack);
    in.decay = num(j, "d", in.decay);
    in.sustain = num(j, "s", in.sustain);
    in.release = num(j, "r", in.release);
    in.vol = num(j, "vol", in.vol);
    in.vib = num(j, "vib", in.vib);
    in.vibDelay = num(j, "vibdelay", in.vibDelay);
    in.lp = num(j, "lp", in.lp);
    in.detune = num(j, "detune", in.detune);
    in.legato = num(j, "legato", in.legato);
    in.echo = num(j, "echo", in.echo);
    return in;
}

struct Chord {
    int root = 0;  // pitch class
    std::vector<int> intervals;
};

bool parseChord(const std::string& name, Chord& out) {
    // The added octave digit makes the root a full note name, and the remainder by 12 takes the
    // octave out again. For "F#m7", "F#0" gives 18 and so root 6, and the rest, "m7", must match a
    // quality exactly.
    const int note = parseNote(name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1) + "0");
    if (note < 0) return false;
    out.root = note % 12;
    const std::string q = name.substr(name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1);
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},    {"sus4", {0, 5, 7}},  {"sus2", {0, 2, 7}},
        {"5", {0, 7}},          {"aug", {0, 4, 8}},     {"m6", {0, 3, 7, 9}}, {"6", {0, 4, 7, 9}},
    };
    auto it = qualities.find(q);
    if (it == qualities.end()) return false;
    out.intervals = it->second;
    return true;
}

struct Event {
    long long step;  // absolute sixteenth
    int len;         // sixteenths
    double midi;
    double velocity;
};

struct Hit {
    long long step;
    char kind;
};

// One section's chord per step (bars split evenly among the chords named in them).
bool sectionChords(const std::string& text, int bars, std::vector<Chord>& perStep) {
    std::vector<std::string> barTexts;
    std::stringstream ss(text);
    std::string bar;
    while (std::getline(ss, bar, '|')) barTexts.push_back(bar);
    if (barTexts.empty()) return false;
    perStep.assign(static_cast<std::size_t>(bars) * kStepsPerBar, Chord());
    for (int b = 0; b < bars; ++b) {
        // A text with fewer bars than the section repeats: "C|G" over 4 bars plays C, G, C, G.
        std::stringstream bs(barTexts[b % barTexts.size()]);
        std::vector<Chord> chords;
        std::string name;
        while (bs >> name) {
            Chord c;
            if (!parseChord(name, c)) {
                pf::log("Error assetgen: chord \"%s\" not understood", name.c_str());
                return false;
            }
            chords.push_back(c);
        }
        if (chords.empty()) return false;
        // Integer division spreads the chords: three in a bar start at steps 0, 6 and 11.
        for (int s = 0; s < kStepsPerBar; ++s)
            perStep[b * kStepsPerBar + s] = chords[s * chords.size() / kStepsPerBar];
    }
    return true;
}

// Melody tokens "NOTE:len" or "r:len" (len in sixteenths, default 2); "|" marks bars for the eye.
bool melodyEvents(const std::string& text, long long first, int steps, double transpose, std::vector<Event>& out) {
    std::stringstream ss(text);
    std::string token;
    long long at = 0;
    while (ss >> token) {
        if (token == "|") continue;
        const std::size_t colon = token.find(':');
        const std::string note = token.substr(0, colon);
        const int len = colon == std::string::npos ? 2 : std::atoi(token.c_str() + colon + 1);
        if (len <= 0) {
            pf::log("Error assetgen: melody token \"%s\" has no length", token.c_str());
            return false;
        }
        if (note != "r") {
            const int midi = parseNote(note);
            if (midi < 0) {
                pf::log("Error assetgen: melody token \"%s\" is not a note", token.c_str());
                return false;
            }
            // Notes starting past the section are dropped and one that overruns is cut: at step 62
            // of 64, a length of 4 becomes 2.
            if (at < steps) out.push_back({first + at, static_cast<int>(std::min<long long>(len, steps - at)), midi + transpose, 1.0});
        }
        at += len;
    }
    // A wrong total is no failure: composeTrack moves on by the section's own steps, so the next
    // section still starts in time.
    if (at != steps) pf::log("Warning assetgen: a melody runs %lld sixteenths in a section of %d", at, steps);
    return true;
}

// Walks the section step by step; the style decides at which steps a note starts and which chord
// tone it takes. Patterns count from the start of the section, not of the chord. A style that
// matches none of the names adds nothing.
void styledLine(const std::string& style, const std::vector<Chord>& chords, long long first, int octave,
                double velocity, std::vector<Event>& out) {
    const int steps = static_cast<int>(chords.size());
    // Matches parseNote's numbering: octave 3 with root C gives 12 * 4 + 0 = 48.
    auto base = [&](const Chord& c) { return 12 * (octave + 1) + c.root; };
    for (int s = 0; s < steps; ++s) {
        const Chord& c = chords[s];
        // Compares contents, so the same chord over several bars is held as one note; a new
        // section strikes it again.
        const bool chordStart = s == 0 || chords[s - 1].root != c.root || chords[s - 1].intervals != c.intervals;
        const int beatStep = s % 4;
        const std::size_t k = c.intervals.size();
        if (style == "root" && chordStart) {
            int len = 1;
            while (s + len < steps && chords[s + len].root == c.root && chords[s + len].intervals == c.intervals) ++len;
            out.push_back({first + s, len, static_cast<double>(base(c)), velocity});
        } else if (style == "pulse" && s % 2 == 0) {
            out.push_back({first + s, 2, static_cast<double>(base(c)), velocity * (beatStep == 0 ? 1.0 : 0.8)});
        } else if (style == "octaves" && s % 2 == 0) {
            out.push_back({first + s, 2, static_cast<double>(base(c) + ((s / 2) % 2) * 12), velocity});
        } else if (style == "walk" && beatStep == 0) {
            static const int walk[] = {0, 7, 12, 7};
            out.push_back({first + s, 4, static_cast<double>(base(c) + walk[(s / 4) % 4]), velocity});
        } else if (style == "bounce" && (s % 8 == 0 || s % 8 == 6)) {
            out.push_back({first + s, s % 8 == 0 ? 3 : 2, static_cast<double>(base(c) + (s % 8 == 6 ? 7 : 0)), velocity});
        } else if (style == "up") {
            // Runs up the chord and lifts every (k + 1)th step by an octave. For a triad of 0, 4,
            // 7 the steps give 0, 4, 7, 12, 4, 7, 0, 16, and the pattern repeats after 12 steps.
            out.push_back({first + s, 1, static_cast<double>(base(c) + c.intervals[s % k] + 12 * ((s % (k + 1)) == k)),
                           velocity * (s % 4 == 0 ? 1.0 : 0.75)});
        } else if (style == "updown") {
            const int cycle = static_cast<int>(2 * k);
            // A triad gives the indices 0, 1, 2, 2, 1, 0, so the top and bottom tones sound twice
            // in a row.
            const int i = s % cycle, idx = i < static_cast<int>(k) ? i : cycle - 1 - i;
            out.push_back({first + s, 1, static_cast<double>(base(c) + c.intervals[idx]), velocity * (s % 4 == 0 ? 1.0 : 0.7)});
        } else if (style == "eighths" && s % 2 == 0) {
            static const int order[] = {0, 2, 1, 2};
            out.push_back({first + s, 2, static_cast<double>(base(c) + c.intervals[order[(s / 2) % 4] % k]), velocity});
        } else if (style == "pad" && chordStart) {
            int len = 1;
            while (s + len < steps && chords[s + len].root == c.root && chords[s + len].intervals == c.intervals) ++len;
            for (int iv : c.intervals) out.push_back({first + s, len, static_cast<double>(base(c) + iv), velocity * 0.6});
        } else if (style == "stabs" && (s % 8 == 4)) {
            for (int iv : c.intervals) out.push_back({first + s, 2, static_cast<double>(base(c) + iv), velocity * 0.7});
        }
    }
}

// Mixes one sample into the buffer, around the circle for a looping track.
struct Mixer {
    std::vector<float>& buffer;
    long long length;  // the loop length (== size for one-shot tracks)
    bool loop;
    void add(long long i, float v) {
        // Adding length before the second remainder makes a negative index wrap too: with length
        // 1000, 1005 lands on 5 and -5 on 995.
        if (loop) buffer[static_cast<std::size_t>(((i % length) + length) % length)] += v;
        else if (i >= 0 && i < static_cast<long long>(buffer.size())) buffer[static_cast<std::size_t>(i)] += v;
    }
};

// The correction around a jump at phase 0 from -1 to 1, with t the phase in 0 to 1 and dt its
// advance per sample. It is non-zero within one sample of the jump: at t = 0 it returns -1, which
// puts a square's 1 at the midpoint 0.
float blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1);
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return static_cast<float>(t * t + t + t + 1);
    }
    return 0;
}

// Band-limited square and saw (polyBLEP), plain triangle and sine.
float voiceSample(const Instrument& in, double phase, double dt) {
    const double t = phase - std::floor(phase);
    switch (in.wave) {
        case Wave::Square: {
            float v = t < in.duty ? 1.0f : -1.0f;
            v += blep(t, dt);
            // Shifts the phase so that the falling edge at duty lies at 0; the correction is
            // subtracted because this jump goes down.
            double t2 = t - in.duty;
            t2 -= std::floor(t2);
            v -= blep(t2, dt);
            return v;
        }
        case Wave::Saw: return static_cast<float>(2 * t - 1) - blep(t, dt);
        default: return oscillator(in.wave, phase);
    }
}

// Runs sample by sample through a linear attack, an exponential fall toward the sustain level and,
// once the gate is over, a linear release. It may write past the end of the track and leaves it to
// the Mixer to wrap or drop those samples.
void renderNote(Mixer& mix, const Instrument& in, const Event& e, double stepSamples, int rate) {
    const long long start = static_cast<long long>(std::llround(e.step * stepSamples));
    const double gate = e.len * stepSamples * in.legato;
    const long long total = static_cast<long long>(gate + in.release * rate);
    const double f = noteFrequency(e.midi);
    OnePole lp(in.lp, rate);
    // A quarter cycle apart, so the detuned second oscillator does not start in step with the
    // first.
    double phase = 0, phase2 = 0.25;
    for (long long i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / rate;
        double env;
        if (t < in.attack) env = t / in.attack;
        else env = in.sustain + (1 - in.sustain) * std::exp(-(t - in.attack) / std::max(1e-4, in.decay));
        // Scales the level reached so far, so a release during the attack does not jump. With a
        // release of 0 the loop ends at the gate and this division is not reached.
        if (i > gate) env *= std::max(0.0, 1 - (i - gate) / (in.release * rate));
        double fi = f;
        if (in.vib > 0 && t > in.vibDelay) fi *= std::pow(2.0, in.vib * std::sin(2 * M_PI * 5.5 * t) / 12.0);
        const double dt = fi / rate;
        // Summed rather than computed from t, so that the changing pitch of the vibrato does not
        // make the wave jump.
        phase += dt;
        float v = voiceSample(in, phase, dt);
        if (in.detune != 0) {
            const double dt2 = dt * std::pow(2.0, in.detune / 1200.0);
            phase2 += dt2;
            v = 0.5f * (v + voiceSample(in, phase2, dt2));
        }
        v = lp.lowpass(v);
        mix.add(start + i, static_cast<float>(v * env * in.vol * e.velocity));
    }
}

// The kind picks a length and a mix of noise and sine; the noise generator is shared, so
// successive hits continue its sequence. A letter without a case makes no sound and draws no
// noise.
void renderDrum(Mixer& mix, char kind, long long start, int rate, double vol, Noise& noise) {
    double dur = 0.1;
    switch (kind) {
        case 'k': dur = 0.25; break;
        case 's': dur = 0.2; break;
        case 'h': dur = 0.05; break;
        case 'o': dur = 0.25; break;
        case 'c': dur = 1.2; break;
        case 't': dur = 0.25; break;
        default: return;
    }
    const long long n = static_cast<long long>(dur * rate);
    OnePole lp(kind == 's' ? 6000 : 9000, rate), hp(kind == 's' ? 900 : 6000, rate);
    double phase = 0;
    for (long long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0;
        const float white = noise.next();
        if (kind == 'k') {
            // A falling sine with a short click at the start.
            phase += (45 + 110 * std::exp(-t / 0.03)) / rate;
            v = std::sin(2 * M_PI * phase) * std::exp(-t / 0.11) + white * 0.3 * std::exp(-t / 0.004);
        } else if (kind == 't') {
            phase += (90 + 90 * std::exp(-t / 0.05)) / rate;
            v = std::sin(2 * M_PI * phase) * std::exp(-t / 0.12) * 0.8;
        } else if (kind == 's') {
            phase += 185.0 / rate;
            v = hp.highpass(lp.lowpass(white)) * std::exp(-t / 0.07) * 1.2 + std::sin(2 * M_PI * phase) * std::exp(-t / 0.04) * 0.5;
        } else {
            const double tau = kind == 'h' ? 0.015 : (kind == 'o' ? 0.09 : 0.4);
            v = hp.highpass(white) * std::exp(-t / tau) * (kind == 'c' ? 0.5 : 0.45);
        }
        // Fades the last 4 ms to zero, since the decay has not got there: kind 'c' is still at
        // exp(-3), about 5%, when its 1.2 seconds end.
        v *= std::min(1.0, static_cast<double>(n - i) / (0.004 * rate));
        mix.add(start + i, static_cast<float>(v * vol));
    }
}

// A feedback echo; a looping buffer is run twice around so the echo of the
// end lands on the start.
void echo(std::vector<float>& x, long long delay, float feedback, bool loop) {
    if (delay <= 0 || feedback <= 0) return;
    const long long n = static_cast<long long>(x.size());
    std::vector<float> dry = x, y(x.size(), 0.0f);
    // On the first pass the start of a loop reads a tail that is still zero; on the second the
    // tail is filled. Values are assigned from dry, not added, so the second pass does not double
    // the sound.
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass) {
        for (long long i = 0; i < n; ++i) {
            // For a loop the delay must not exceed the buffer length, or j + n would be negative;
            // composeTrack passes three steps.
            const long long j = i - delay;
            float back = 0;
            if (j >= 0) back = y[static_cast<std::size_t>(j)];
            else if (loop) back = y[static_cast<std::size_t>(j + n)];
            y[static_cast<std::size_t>(i)] = dry[static_cast<std::size_t>(i)] + feedback * back;
        }
    }
    x = y;
}

}  // namespace

// Accepts a letter, an optional # or b and one octave digit, and returns -1 for anything else.
int parseNote(const std::string& name) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = semitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++pc, ++i;
    else if (name[i] == 'b') --pc, ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])) || i + 1 != name.size()) return -1;
    // C4 gives 60 and A4 69. pc may be -1 or 12, which carries into the neighbouring octave: Cb4
    // gives 59, the same as B3.
    return 12 * (name[i] - '0' + 1) + pc;
}

bool composeTrack(const Json& track, Track& out) {
    const std::string file = str(track, "file", "?");
    out.rate = static_cast<int>(num(track, "rate", 44100));
    out.loop = track.value("loop", true);
    const double bpm = num(track, "bpm", 120);
    // Rounded to whole samples, so that steps and the loop length fall on sample positions: 44100
    // Hz at 120 bpm gives 5512.5, used as 5513.
    const double stepSamples = std::round(out.rate * 60.0 / bpm / 4.0);
    const Json sections = track.value("sections", Json::object());
    const Json order = track.value("order", Json::array());
    const Json voices = track.value("voices", Json::array());
    const Json instruments = track.value("instruments", Json::object());

    std::map<std::string, std::vector<Event>> events;  // by voice name
    std::vector<Hit> hits;
    long long at = 0;  // sixteenths
    for (const Json& name : order) {
        if (!name.is_string() || !sections.contains(name.get<std::string>())) {
            pf::log("Error assetgen: %s plays an unknown section %s", file.c_str(), name.dump().c_str());
            return false;
        }
        const Json& sec = sections[name.get<std::string>()];
        const int bars = static_cast<int>(num(sec, "bars", 4)), steps = bars * kStepsPerBar;
        std::vector<Chord> chords;
        if (!sectionChords(str(sec, "chords", "C"), bars, chords)) {
            pf::log("Error assetgen: %s section %s has bad chords", file.c_str(), name.get<std::string>().c_str());
            return false;
        }
        const Json mute = sec.value("mute", Json::array());
        for (const Json& v : voices) {
            const std::string vname = str(v, "name");
            if (std::find(mute.begin(), mute.end(), Json(vname)) != mute.end()) continue;
            const std::string part = str(v, "part");
            if (part == "melody") {
                // The melody is stored in the section under the voice's name; a section without
                // one leaves the voice silent.
                const std::string text = str(sec, vname.c_str());
                if (!text.empty() && !melodyEvents(text, at, steps, num(v, "transpose", 0), events[vname])) return false;
            } else if (part == "chords") {
                const std::string style = str(sec, (vname + "_style").c_str(), str(v, "style", "root"));
                styledLine(style, chords, at, static_cast<int>(num(v, "octave", 3)), num(v, "velocity", 1), events[vname]);
            } else if (part == "drums") {
                // Lines in the section replace the voice's default lines rather than adding to
                // them.
                const Json lines = sec.value(vname, v.value("lines", Json::array()));
                for (const Json& line : lines) {
                    if (!line.is_string()) continue;
                    std::string pattern;
                    for (char c : line.get<std::string>()) if (c != '|' && c != ' ') pattern += c;
                    if (pattern.empty()) continue;
                    // Starts the pattern afresh in the section and repeats it: 8 characters over
                    // 64 steps play 8 times.
                    for (int s = 0; s < steps; ++s)
                        if (pattern[s % pattern.size()] != '.') hits.push_back({at + s, pattern[s % pattern.size()]});
                }
            }
        }
        const std::string accent = str(sec, "accent");
        if (!accent.empty()) hits.push_back({at, accent[0]});  // e.g. a crash on the section's first beat
        if (sec.contains("fill") && sec["fill"].is_string()) {
            // A drum fill over the last bar of the section.
            const std::string fill = sec["fill"].get<std::string>();
            // In a section of 4 bars the first character lands on step 48. The fill is added to
            // the hits already placed there.
            for (std::size_t s = 0; s < fill.size() && s < static_cast<std::size_t>(kStepsPerBar); ++s)
                if (fill[s] != '.') hits.push_back({at + steps - kStepsPerBar + static_cast<long long>(s), fill[s]});
        }
        at += steps;
    }
    if (at == 0) {
        pf::log("Error assetgen: %s has no sections to play", file.c_str());
        return false;
    }
    const long long length = static_cast<long long>(at * stepSamples);
    // A loop gets its exact length, as ringing notes wrap to the start; a one-shot track gets
    // extra room instead.
    out.samples.assign(static_cast<std::size_t>(length + (out.loop ? 0 : static_cast<long long>(kTailSeconds * out.rate))), 0.0f);
    for (const Json& v : voices) {
        const std::string vname = str(v, "name");
        // Without "inst" the voice's own name is looked up, and an unknown instrument falls back
        // to the defaults.
        const Instrument in = readInstrument(instruments.value(str(v, "inst", vname), Json::object()));
        std::vector<float> voice(out.samples.size(), 0.0f);
        Mixer mix{voice, out.loop ? length : static_cast<long long>(voice.size()), out.loop};
        if (str(v, "part") == "drums") {
            Noise noise(static_cast<std::uint32_t>(num(v, "seed", 12345)));
            for (const Hit& h : hits) renderDrum(mix, h.kind, static_cast<long long>(h.step * stepSamples), out.rate, in.vol, noise);
        } else {
            for (const Event& e : events[vname]) renderNote(mix, in, e, stepSamples, out.rate);
        }
        if (in.echo > 0) echo(voice, static_cast<long long>(stepSamples * 3), static_cast<float>(in.echo), out.loop);
        for (std::size_t i = 0; i < voice.size(); ++i) out.samples[i] += voice[i];
    }
    // No fade for a loop: it would leave a dip where the end meets the start.
    normalise(out.samples, kPeak, out.loop ? 0 : static_cast<int>(kEndFade * out.rate));
    return true;
}

}  // namespace assetgen
