/*
 * Provides the steps from waveform to WAV bytes. Samples stay float through oscillator, Noise,
 * OnePole and normalise; toPcm16 then makes them integers, which wavBytes wraps in a header. Noise
 * and OnePole carry state from one sample to the next, so samples must be fed in time order.
 */
#include "tools/assetgen/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Unknown names fall back to Sine without an error.
Wave parseWave(const std::string& name) {
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    return Wave::Sine;
}

// The shifts never turn a nonzero state into zero, which is why the constructor replaces a zero
// seed. Dividing by 2^31 maps the state to 0..2 before the shift to -1..1.
float Noise::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
}

float oscillator(Wave wave, double phase, double duty) {
    // floor also wraps negative phases: -0.25 becomes 0.75.
    const double t = phase - std::floor(phase);
    switch (wave) {
        case Wave::Square: return t < duty ? 1.0f : -1.0f;
        case Wave::Triangle: return static_cast<float>(t < 0.5 ? 4 * t - 1 : 3 - 4 * t);
        case Wave::Saw: return static_cast<float>(2 * t - 1);
        case Wave::Sine:
        case Wave::Noise: break;
    }
    return static_cast<float>(std::sin(2 * M_PI * t));
}

// m_a is the share of the gap to the input closed per sample; a higher cutoff brings it nearer to
// 1.
OnePole::OnePole(double cutoffHz, int rate) {
    const double x = std::exp(-2 * M_PI * std::max(1.0, cutoffHz) / rate);
    m_a = 1 - x;
}

float OnePole::lowpass(float x) {
    m_y += m_a * (x - m_y);
    return static_cast<float>(m_y);
}

// Subtracts a running low-pass from the input. It has its own state, so lowpass calls on the same
// object don't disturb it.
float OnePole::highpass(float x) {
    m_hp += m_a * (x - m_hp);
    return static_cast<float>(x - m_hp);
}

double noteFrequency(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void normalise(std::vector<float>& samples, float peak, int fadeSamples) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    // Near-silent input is left unscaled, which also avoids dividing by zero.
    if (top > 1e-6f) {
        const float k = peak / top;
        for (float& s : samples) s *= k;
    }
    const int n = static_cast<int>(samples.size());
    const int fade = std::min(fadeSamples, n);
    // Counts back from the end: a fade of 4 multiplies the last samples by 0.75, 0.5, 0.25 and 0.
    for (int i = 0; i < fade; ++i) samples[n - 1 - i] *= static_cast<float>(i) / fade;
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    return pcm;
}

std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& pcm, int rate) {
    constexpr std::size_t kHeader = 44;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::vector<std::uint8_t> out(kHeader + dataBytes, 0);
    auto text = [&](std::size_t at, const char* s) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(s[i]);
    };
    // Writes the low byte first, as WAV requires, whatever the machine's byte order.
    auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    text(0, "RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
    put(4, 36 + dataBytes, 4);
    text(8, "WAVE");
    text(12, "fmt ");
    put(16, 16, 4);
    put(20, 1, 2);  // PCM
    put(22, 1, 2);  // mono
    put(24, static_cast<std::uint32_t>(rate), 4);
    put(28, static_cast<std::uint32_t>(rate * 2), 4);
    put(32, 2, 2);   // bytes per frame
    put(34, 16, 2);  // bits per sample
    text(36, "data");
    put(40, dataBytes, 4);
    for (std::size_t i = 0; i < pcm.size(); ++i) put(kHeader + 2 * i, static_cast<std::uint16_t>(pcm[i]), 2);
    return out;
}

}  // namespace assetgen
