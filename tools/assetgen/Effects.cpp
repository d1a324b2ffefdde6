/*
 * Builds a sound effect by adding layers into one float buffer: a layer is an oscillator or held
 * noise, shaped by glide, arpeggio and vibrato, then by optional filters and an envelope. The
 * buffer grows to the latest layer end, so layers may overlap or leave gaps. Scaling to the peak
 * waits until the last layer is in, which makes a layer's volume a share of the mix and not an
 * absolute level.
 */
#include "tools/assetgen/Effects.h"
#include "tools/assetgen/JsonRead.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/Synth.h"

namespace assetgen {

namespace {

constexpr float kPeak = 0.85f;        // effects are normalised to this share of full scale
constexpr double kEdgeFade = 0.004;   // seconds of fade at each layer end, against clicks

void addLayer(std::vector<float>& out, const nlohmann::json& layer, int rate, unsigned seed) {
    const Wave wave = parseWave(layer.value("wave", std::string("sine")));
    const double dur = num(layer, "dur", 0.2), start = num(layer, "start", 0);
    const double f0 = num(layer, "f0", 440), f1 = num(layer, "f1", f0);
    const double attack = num(layer, "attack", 0.002), decay = num(layer, "decay", 0);
    const double vol = num(layer, "vol", 1), duty = num(layer, "duty", 0.5);
    const double vib = num(layer, "vib", 0), vibf = num(layer, "vibf", 6);
    const double step = num(layer, "step", 0.06);
    const bool linear = layer.value("glide", std::string("exp")) == "lin";
    std::vector<double> arp;
    for (const auto& a : layer.value("arp", nlohmann::json::array()))
        if (a.is_number()) arp.push_back(a.get<double>());
    OnePole lp(num(layer, "lp", rate / 2.0), rate), hp(num(layer, "hp", 1), rate);
    const bool useLp = layer.contains("lp"), useHp = layer.contains("hp");
    Noise noise(seed);
    const int n = static_cast<int>(dur * rate), first = static_cast<int>(start * rate);
    const int edge = std::max(1, static_cast<int>(kEdgeFade * rate));
    // Growth fills with zeros and keeps what earlier layers wrote, so layers can come in any order
    // of start time.
    if (static_cast<int>(out.size()) < first + n) out.resize(first + n, 0.0f);
    double phase = 0;
    float held = noise.next();
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate, u = static_cast<double>(i) / n;
        // Halfway from 440 to 880 Hz the exponential glide gives about 622 Hz and the linear one
        // 660. The exponential form needs both ends above zero; otherwise the pitch stays at f0.
        double f = linear ? f0 + (f1 - f0) * u : (f0 > 0 && f1 > 0 ? f0 * std::pow(f1 / f0, u) : f0);
        // Arpeggio entries are semitones and repeat in a cycle: with [0, 4, 7] and a step of 0.06,
        // t = 0.13 picks entry 2, which is 7 semitones up.
        if (!arp.empty()) f *= std::pow(2.0, arp[static_cast<std::size_t>(t / step) % arp.size()] / 12.0);
        if (vib > 0) f *= std::pow(2.0, vib * std::sin(2 * M_PI * vibf * t) / 12.0);
        const double before = phase;
        // Phase counts cycles and is summed sample by sample, so a change of pitch bends the wave
        // without a jump.
        phase += f / rate;
        float s;
        if (wave == Wave::Noise) {
            // Sample-and-hold noise: f sets its pitch; 0 gives white noise.
            if (f <= 0 || std::floor(phase) != std::floor(before)) held = noise.next();
            s = held;
        } else {
            s = oscillator(wave, phase, duty);
        }
        if (useLp) s = lp.lowpass(s);
        if (useHp) s = hp.highpass(s);
        double env = t < attack ? t / attack : 1.0;
        if (decay > 0 && t >= attack) env *= std::exp(-(t - attack) / decay);
        // The closing fade overrides a long decay: at 22050 Hz it covers the last 88 samples and
        // ends on 1/88. The start is shaped by the attack alone.
        env *= std::min(1.0, static_cast<double>(n - i) / edge);
        out[first + i] += static_cast<float>(s * env * vol);
    }
}

}  // namespace

std::vector<float> synthEffect(const nlohmann::json& effect, int rate, unsigned seed) {
    std::vector<float> out;
    // Layers take consecutive seeds: effect seed 1 gives 7920, 7921 and so on, and seed 2 starts
    // at 15839, so neighbouring effects do not share noise seeds.
    unsigned layerSeed = seed * 7919u + 1u;
    for (const auto& layer : effect.value("layers", nlohmann::json::array())) addLayer(out, layer, rate, layerSeed++);
    // An effect without samples becomes 10 ms of silence, 220 samples at 22050 Hz, so the result
    // is not empty.
    if (out.empty()) out.resize(static_cast<std::size_t>(rate / 100), 0.0f);
    normalise(out, kPeak * static_cast<float>(num(effect, "gain", 1)), static_cast<int>(kEdgeFade * rate));
    return out;
}

}  // namespace assetgen
