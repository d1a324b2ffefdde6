#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Sound building blocks shared by the effects and the music: oscillators,
// envelopes, seeded noise and filters, all on float samples in -1..1.
namespace assetgen {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

Wave parseWave(const std::string& name);

// Deterministic noise (xorshift); the same seed gives the same sound.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    float next();

private:
    std::uint32_t m_state;
};

// One sample of a periodic wave at `phase` cycles (noise handled by the caller).
float oscillator(Wave wave, double phase, double duty = 0.5);

// One-pole low- and high-pass filters; cutoff in Hz.
class OnePole {
public:
    OnePole(double cutoffHz, int rate);
    float lowpass(float x);
    float highpass(float x);

private:
    double m_a = 1, m_y = 0, m_hp = 0;
};

double noteFrequency(double midi);  // A4 = MIDI 69 = 440 Hz

// Scales the peak to `peak` (when louder than silence) and ramps the last
// `fadeSamples` to zero so the sound ends without a click.
void normalise(std::vector<float>& samples, float peak, int fadeSamples);

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);

// 16-bit mono PCM WAV file bytes.
std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& pcm, int rate);

}  // namespace assetgen
