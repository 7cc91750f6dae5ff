#include "sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace busline {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSoundSampleRate);

// xorshift32: a noise source of our own so sounds never depend on the
// standard library's generators or a seed from outside.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    // Uniform in -1..1.
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t state_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
public:
    explicit LowPass(float cutoff) : a_(1.0f - std::exp(-kTwoPi * cutoff / kRate)) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0.0f;
};

// The phase is reduced in double so long notes stay clean in float output.
float Sine(float hz, float t) {
    const double cycles = static_cast<double>(hz) * static_cast<double>(t);
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * (cycles - std::floor(cycles))));
}
// A sine by rotating a unit vector: a long pad of many notes costs a few
// multiplies a sample instead of a sin() each.
class Oscillator {
public:
    explicit Oscillator(float hz) {
        const double w = 2.0 * std::numbers::pi * static_cast<double>(hz) / kSoundSampleRate;
        cosStep_ = std::cos(w);
        sinStep_ = std::sin(w);
    }
    float Next() {
        const float v = static_cast<float>(sin_);
        const double s = sin_ * cosStep_ + cos_ * sinStep_;
        cos_ = cos_ * cosStep_ - sin_ * sinStep_;
        sin_ = s;
        return v;
    }

private:
    double cosStep_;
    double sinStep_;
    double sin_ = 0.0;
    double cos_ = 1.0;
};

float Time(std::size_t i) { return static_cast<float>(static_cast<double>(i) / kSoundSampleRate); }

// Scales to `level` peak; silence stays silence.
void Normalize(std::vector<float>& s, float level) {
    float peak = 0.0f;
    for (float v : s) peak = std::max(peak, std::abs(v));
    if (peak <= 0.0f) return;
    for (float& v : s) v *= level / peak;
}

// A short ramp to zero so one-shots end without a click.
void FadeOut(std::vector<float>& s, float seconds) {
    const std::size_t n = std::min(s.size(), static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

// Adds a decaying sine burst starting at `start` seconds, wrapping past the
// end when `wrap` (so a loop's last hit rings into its start).
void AddPing(std::vector<float>& s, float start, float hz, float decay, float amp, bool wrap) {
    const std::size_t begin = static_cast<std::size_t>(start * kRate);
    const std::size_t length = static_cast<std::size_t>(decay * 8.0f * kRate);
    for (std::size_t k = 0; k < length; ++k) {
        std::size_t i = begin + k;
        if (i >= s.size()) {
            if (!wrap) break;
            i %= s.size();
        }
        const float t = Time(k);
        s[i] += amp * std::exp(-t / decay) * Sine(hz, t);
    }
}

void Click(std::vector<float>& s) {
    Noise noise(0xC11Cu);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        s[i] = std::exp(-t / 0.006f) * (0.8f * Sine(1800.0f, t) + 0.3f * noise.Next() * std::exp(-t / 0.001f));
    }
    FadeOut(s, 0.005f);
    Normalize(s, 0.7f);
}

void Coin(std::vector<float>& s) {
    // Two bell-like notes, the second a fourth above.
    constexpr float kSecond = 0.08f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        float v = std::exp(-t / 0.05f) * (Sine(987.77f, t) + 0.3f * Sine(2.0f * 987.77f, t));
        if (t >= kSecond) {
            const float u = t - kSecond;
            v += std::exp(-u / 0.12f) * (Sine(1318.51f, u) + 0.3f * Sine(2.0f * 1318.51f, u));
        }
        s[i] = v;
    }
    FadeOut(s, 0.02f);
    Normalize(s, 0.6f);
}

void EngineHum(std::vector<float>& s) {
    // Every frequency is a whole number of cycles over the clip, so the loop
    // has no seam; 50 Hz fits any length that is a multiple of 20 ms.
    const float loop = static_cast<float>(s.size()) / kRate;
    auto fit = [loop](float hz) { return std::max(1.0f, std::round(hz * loop)) / loop; };
    const float base = fit(50.0f);
    const float firing = fit(12.5f);
    constexpr std::array<float, 6> kHarmonics{1.0f, 0.6f, 0.45f, 0.3f, 0.2f, 0.12f};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        float v = 0.0f;
        for (std::size_t h = 0; h < kHarmonics.size(); ++h) v += kHarmonics[h] * Sine(base * static_cast<float>(h + 1), t);
        s[i] = v * (0.85f + 0.15f * Sine(firing, t));
    }
    Normalize(s, 0.5f);
}

void Door(std::vector<float>& s) {
    // Air hiss for most of the clip, then the leaves meeting.
    const float length = static_cast<float>(s.size()) / kRate;
    const float thunk = length * 0.8f;
    Noise noise(0xD00Bu);
    LowPass dull(900.0f);
    LowPass body(200.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float n = noise.Next();
        const float hiss = (n - dull(n)) * std::min(1.0f, t / 0.02f) * std::exp(-t / (0.35f * length));
        float hit = 0.0f;
        if (t >= thunk) {
            const float u = t - thunk;
            hit = std::exp(-u / 0.04f) * (Sine(70.0f - 150.0f * u, u) + 0.5f * body(n));
        }
        s[i] = 0.6f * hiss + hit;
    }
    FadeOut(s, 0.02f);
    Normalize(s, 0.6f);
}

void Indicator(std::vector<float>& s) {
    // Tick on the first half, a lower tock on the second.
    const float length = static_cast<float>(s.size()) / kRate;
    AddPing(s, 0.0f, 3000.0f, 0.003f, 1.0f, true);
    AddPing(s, 0.0f, 800.0f, 0.006f, 0.5f, true);
    AddPing(s, 0.5f * length, 2400.0f, 0.003f, 0.9f, true);
    AddPing(s, 0.5f * length, 600.0f, 0.006f, 0.5f, true);
    Normalize(s, 0.6f);
}

// Renders `render` for the clip plus a tail and cross-fades the tail over the
// start, so filtered noise loops without a seam.
template <class F>
void LoopedNoise(std::vector<float>& s, float fadeSeconds, F&& render) {
    const std::size_t fade = std::min(s.size() / 2, static_cast<std::size_t>(fadeSeconds * kRate));
    std::vector<float> longer(s.size() + fade);
    render(longer);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = longer[i];
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(fade);
        s[i] = longer[i] * std::sin(w) + longer[s.size() + i] * std::cos(w);
    }
}

void Rain(std::vector<float>& s) {
    LoopedNoise(s, 0.25f, [](std::vector<float>& out) {
        Noise noise(0x4A1Bu);
        LowPass soft(2500.0f);
        LowPass rumble(150.0f);
        LowPass drop(4000.0f);
        float dropLevel = 0.0f;
        for (float& v : out) {
            const float n = noise.Next();
            const float band = soft(n) - rumble(n);
            // Sparse louder drops on top of the wash.
            if (noise.Unit() < 0.0006f) dropLevel = 0.5f + 0.5f * noise.Unit();
            dropLevel *= 0.995f;
            v = band + dropLevel * drop(noise.Next());
        }
    });
    Normalize(s, 0.35f);
}

void Music(std::vector<float>& s) {
    // Slow pads: four chords, each held about four seconds, repeated over the
    // loop; each chord's release rings over the next and the last into the first.
    constexpr std::array<std::array<float, 4>, 4> kChords{{
        {261.63f, 329.63f, 392.00f, 493.88f},  // C major seventh
        {220.00f, 261.63f, 329.63f, 392.00f},  // A minor seventh
        {174.61f, 220.00f, 261.63f, 329.63f},  // F major seventh
        {196.00f, 246.94f, 293.66f, 392.00f},  // G
    }};
    const float length = static_cast<float>(s.size()) / kRate;
    const int count = std::max(1, static_cast<int>(std::round(length / 4.0f)));
    const float hold = length / static_cast<float>(count);
    const float attack = std::min(1.5f, hold * 0.4f);
    const float release = attack;
    const std::size_t span = static_cast<std::size_t>((hold + release) * kRate);
    for (int c = 0; c < count; ++c) {
        const auto& chord = kChords[static_cast<std::size_t>(c) % kChords.size()];
        const std::size_t begin = static_cast<std::size_t>(static_cast<float>(c) * hold * kRate);
        std::array<Oscillator, 2 * 4> partials{Oscillator(chord[0]), Oscillator(2.0f * chord[0]), Oscillator(chord[1]), Oscillator(2.0f * chord[1]),
                                               Oscillator(chord[2]), Oscillator(2.0f * chord[2]), Oscillator(chord[3]), Oscillator(2.0f * chord[3])};
        for (std::size_t k = 0; k < span; ++k) {
            const float t = Time(k);
            const float env = std::max(0.0f, std::min({1.0f, t / attack, (hold + release - t) / release}));
            float v = 0.0f;
            for (std::size_t p = 0; p < partials.size(); p += 2) v += partials[p].Next() + 0.15f * partials[p + 1].Next();
            s[(begin + k) % s.size()] += env * v;
        }
    }
    Normalize(s, 0.3f);
}

void Thunder(std::vector<float>& s) {
    // A crack close by, then low rumble rolling in a few swells as the sound
    // of the far parts of the bolt arrives.
    const float length = static_cast<float>(s.size()) / kRate;
    Noise noise(0x7A0Du);
    std::array<float, 5> swellAt{};
    for (std::size_t k = 0; k < swellAt.size(); ++k) {
        swellAt[k] = (0.15f + 0.55f * (static_cast<float>(k) + noise.Unit()) / static_cast<float>(swellAt.size())) * length;
    }
    LowPass crackBody(3000.0f);
    LowPass crackFloor(300.0f);
    LowPass rumbleA(160.0f);
    LowPass rumbleB(160.0f);
    LowPass rumbleFloor(25.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float n = noise.Next();
        const float bright = crackBody(n) - crackFloor(n);
        const float crack = std::exp(-t / 0.05f) * (1.0f + 0.6f * std::exp(-std::abs(t - 0.09f) / 0.015f)) * bright;
        float swell = 0.5f;
        for (float at : swellAt) {
            const float d = (t - at) / (0.12f * length);
            swell += 0.6f * std::exp(-d * d);
        }
        const float low = rumbleB(rumbleA(n));
        const float rumble = (low - rumbleFloor(low)) * std::min(1.0f, t / 0.12f) * std::exp(-t / (0.3f * length)) * swell;
        s[i] = 0.35f * crack + 4.0f * rumble;
    }
    FadeOut(s, 0.4f);
    Normalize(s, 0.8f);
}

void HornTone(std::vector<float>& s) {
    // Two reeds a third apart, rich in harmonics; whole cycles over the clip so it loops.
    const float loop = static_cast<float>(s.size()) / kRate;
    auto fit = [loop](float hz) { return std::max(1.0f, std::round(hz * loop)) / loop; };
    const float low = fit(330.0f), high = fit(415.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        float v = 0.0f;
        for (int h = 1; h <= 4; ++h) v += (Sine(low * h, t) + Sine(high * h, t)) / static_cast<float>(h);
        s[i] = v;
    }
    Normalize(s, 0.6f);
}

using Maker = void (*)(std::vector<float>&);
struct Generator {
    std::string_view name;
    Maker make;
};
constexpr std::array<Generator, 9> kGenerators{{
    {"click", Click},
    {"coin", Coin},
    {"engine", EngineHum},
    {"door", Door},
    {"indicator", Indicator},
    {"rain", Rain},
    {"music", Music},
    {"thunder", Thunder},
    {"horn", HornTone},
}};
constexpr std::array<std::string_view, kGenerators.size()> kNames = [] {
    std::array<std::string_view, kGenerators.size()> names{};
    for (std::size_t i = 0; i < kGenerators.size(); ++i) names[i] = kGenerators[i].name;
    return names;
}();

const Generator* Find(std::string_view name) {
    for (const auto& g : kGenerators) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

}  // namespace

std::span<const std::string_view> SoundSynth::Generators() { return kNames; }

bool SoundSynth::Has(std::string_view generator) { return Find(generator) != nullptr; }

PcmBuffer SoundSynth::Render(std::string_view generator, float seconds) {
    const Generator* g = Find(generator);
    if (!g) throw std::invalid_argument("SoundSynth: no generator \"" + std::string(generator) + "\"");
    if (!(seconds > 0.0f) || seconds > 600.0f) {
        throw std::invalid_argument("SoundSynth: \"" + std::string(generator) + "\" length " + std::to_string(seconds) + " s is outside 0..600");
    }
    PcmBuffer pcm;
    pcm.samples.assign(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
    g->make(pcm.samples);
    return pcm;
}

}  // namespace busline
