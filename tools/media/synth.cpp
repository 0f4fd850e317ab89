/*
 * Turns a text recipe into mono 16-bit PCM WAVE data. parseRecipe fills a Recipe with the rate,
 * the length, named voices (partials, envelope, vibrato, noise) and notes that point to their
 * voice by index. render adds each note into one buffer through addNote, scales the mix to a fixed
 * peak and fades out its end; waveFile then puts the samples behind a RIFF header. render indexes
 * voices by note.voice unchecked, relying on parseRecipe storing only indices of voices that
 * exist. The noise generator restarts from the same state for each note, so the output depends on
 * the recipe alone.
 */
#include "synth.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPeak = 0.891;  // -1 dBFS
// The closing fade in seconds: at a rate of 44100 it covers 1764 samples.
constexpr double kEndFade = 0.04;

bool toNumber(const QString& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// A small fixed noise source, so that every build renders the same sound.
class Noise {
  public:
    double next() {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

  private:
    std::uint64_t m_state = 0x5DEECE66DULL;
};

void addNote(const Voice& voice, const Note& note, int rate, std::vector<double>& mix) {
    // tail adds six noise decay times after the release; after that, exp(-6) leaves about 0.25 %
    // of the noise level.
    const double tail = voice.release + 6.0 * std::max(0.0, voice.noiseDecay);
    const double decays = [&] {
        double longest = 0.0;
        for (const Partial& p : voice.partials) longest = std::max(longest, p.decay);
        return longest;
    }();
    // A note with decaying partials rings on after its duration until it has died away.
    const double length = note.duration + std::max(tail, decays > 0.0 ? 0.0 : voice.release);
    const auto first = static_cast<std::size_t>(std::max(0.0, note.start * rate));
    const auto count = static_cast<std::size_t>(length * rate);
    std::vector<double> phases(voice.partials.size(), 0.0);
    Noise noise;
    double smoothed = 0.0;
    // The loop stops at the end of the buffer, so a note running past the recipe's length is cut
    // off there.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Linear attack: with attack 0.05 s the envelope is 0.5 at t = 0.025 s and 1 from 0.05 s
        // on.
        double envelope = voice.attack > 0.0 ? std::min(1.0, t / voice.attack) : 1.0;
        if (t > note.duration) {
            // After the duration, a linear release multiplies in. A release of 0.2 s gives half
            // level 0.1 s past the end; without a release the note stops at once.
            envelope *= voice.release > 0.0
                            ? std::max(0.0, 1.0 - (t - note.duration) / voice.release)
                            : 0.0;
        }
        // vibratoDepth is a fraction of the pitch: a depth of 0.01 bends each partial by up to 1 %
        // either way, reaching full depth at t = 0.25 s.
        const double wobble =
            1.0 + voice.vibratoDepth * std::sin(kTwoPi * voice.vibratoRate * t) *
                      std::min(1.0, t / 0.25);  // vibrato sets in after the attack
        double sample = 0.0;
        for (std::size_t k = 0; k < voice.partials.size(); ++k) {
            const Partial& p = voice.partials[k];
            const double frequency = note.frequency * p.ratio * wobble;
            if (frequency >= rate / 2.0)
                continue;  // above Nyquist it would alias
            // The phase is accumulated sample by sample, not taken as frequency times t, so a
            // changing vibrato frequency moves on without jumps.
            phases[k] += kTwoPi * frequency / rate;
            if (phases[k] > kTwoPi)
                phases[k] -= kTwoPi;
            double amplitude = p.amplitude;
            // decay is a time constant: after p.decay seconds the partial is at 1/e, about 37 %,
            // of its amplitude.
            if (p.decay > 0.0)
                amplitude *= std::exp(-t / p.decay);
            if (p.attack > 0.0)
                amplitude *= std::min(1.0, t / p.attack);
            sample += amplitude * std::sin(phases[k]);
        }
        if (voice.noiseAmplitude > 0.0) {
            // One-pole low-pass: a soft thump rather than a hiss.
            smoothed += 0.2 * (noise.next() - smoothed);
            sample += voice.noiseAmplitude * std::exp(-t / voice.noiseDecay) * smoothed * 4.0;
        }
        mix[first + i] += note.velocity * envelope * sample;
    }
}

}  // namespace

double noteFrequency(const QString& name) {
    // A letter, an optional "#" or "b", and a one-digit octave that may be negative, as in "A4" or
    // "Bb-1". "C10" does not match and gives 0.
    static const QRegularExpression pattern(QStringLiteral("^([A-Ga-g])([#b]?)(-?\\d)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return 0.0;
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    int semitone = offsets[m.captured(1).toUpper().at(0).unicode() - 'A'];
    if (m.captured(2) == QLatin1String("#"))
        ++semitone;
    if (m.captured(2) == QLatin1String("b"))
        --semitone;
    const int octave = m.captured(3).toInt();
    // MIDI numbering with A4 = 69 = 440 Hz. "A4" gives 5 * 12 + 9 = 69, so 440 Hz; "C4" gives 60,
    // about 261.63 Hz.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool parseRecipe(const QString& text, Recipe& recipe, QString& error) {
    recipe = Recipe{};
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (const qsizetype hash = line.indexOf(QLatin1Char('#')); hash >= 0)
            line.truncate(hash);
        const QStringList f = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.isEmpty())
            continue;
        auto fail = [&](const QString& why) {
            error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return false;
        };
        std::vector<double> v;
        const QString& key = f[0];
        const bool isNote = key == QLatin1String("note");
        // All fields after the key must be numbers, except a voice line's name and a note's pitch
        // and voice. For "note START DURATION PITCH VELOCITY VOICE", v gets start, duration and
        // velocity in that order.
        for (qsizetype i = 1; i < f.size(); ++i) {
            if (isNote && (i == 3 || i == 5))
                continue;  // pitch and voice are names
            if (key == QLatin1String("voice"))
                break;
            double value = 0.0;
            if (!toNumber(f[i], value))
                return fail(QStringLiteral("'%1' is not a number").arg(f[i]));
            v.push_back(value);
        }
        auto need = [&](std::size_t count) { return v.size() >= count; };
        // Settings lines apply to the voice declared last. Before any voice, or with too few
        // values, a known key falls through to "cannot read".
        Voice* voice = recipe.voices.empty() ? nullptr : &recipe.voices.back();
        auto needVoice = [&] { return voice != nullptr; };

        if (key == QLatin1String("rate") && need(1)) {
            recipe.rate = static_cast<int>(v[0]);
            if (recipe.rate < 8000 || recipe.rate > 192000)
                return fail(QStringLiteral("bad rate"));
        } else if (key == QLatin1String("seconds") && need(1)) {
            recipe.seconds = v[0];
            if (v[0] <= 0.0 || v[0] > 60.0)
                return fail(QStringLiteral("bad length"));
        } else if (key == QLatin1String("voice") && f.size() == 2) {
            Voice added{};
            added.name = f[1];
            recipe.voices.push_back(added);
        } else if (key == QLatin1String("partial") && need(3) && needVoice()) {
            voice->partials.push_back(Partial{v[0], v[1], v[2], v.size() > 3 ? v[3] : 0.0});
        } else if (key == QLatin1String("attack") && need(1) && needVoice()) {
            voice->attack = v[0];
        } else if (key == QLatin1String("release") && need(1) && needVoice()) {
            voice->release = v[0];
        } else if (key == QLatin1String("vibrato") && need(2) && needVoice()) {
            voice->vibratoRate = v[0];
            voice->vibratoDepth = v[1];
        } else if (key == QLatin1String("noise") && need(2) && needVoice()) {
            voice->noiseAmplitude = v[0];
            voice->noiseDecay = std::max(0.001, v[1]);
        } else if (isNote && f.size() == 6) {
            // Exactly six fields are needed. For example, "note 0 0.5 A4 0.8 bell" starts at 0 s,
            // lasts 0.5 s and plays A4 at velocity 0.8 with the voice bell.
            Note note;
            note.start = v[0];
            note.duration = v[1];
            note.velocity = v[2];
            // The pitch is a frequency in Hz when it reads as a number, else a note name. Zero, a
            // negative value or an unknown name is refused below.
            if (!toNumber(f[3], note.frequency))
                note.frequency = noteFrequency(f[3]);
            if (note.frequency <= 0.0)
                return fail(QStringLiteral("'%1' is no pitch").arg(f[3]));
            // The voice must be declared on an earlier line. With two voices of one name, the
            // first is used.
            const auto found =
                std::find_if(recipe.voices.begin(), recipe.voices.end(),
                             [&](const Voice& candidate) { return candidate.name == f[5]; });
            if (found == recipe.voices.end())
                return fail(QStringLiteral("unknown voice '%1'").arg(f[5]));
            note.voice = static_cast<int>(found - recipe.voices.begin());
            recipe.notes.push_back(note);
        } else {
            return fail(QStringLiteral("cannot read '%1'").arg(line.simplified()));
        }
    }
    if (recipe.notes.empty()) {
        error = QStringLiteral("no notes");
        return false;
    }
    return true;
}

std::vector<float> render(const Recipe& recipe) {
    // The buffer length is fixed by the recipe, whatever the notes' ends: 2 s at 44100 gives 88200
    // samples.
    std::vector<double> mix(static_cast<std::size_t>(recipe.seconds * recipe.rate), 0.0);
    for (const Note& note : recipe.notes) {
        addNote(recipe.voices[static_cast<std::size_t>(note.voice)], note, recipe.rate, mix);
    }
    double peak = 0.0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    const double gain = peak > 0.0 ? kPeak / peak : 0.0;
    const auto fade = static_cast<std::size_t>(kEndFade * recipe.rate);
    std::vector<float> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double s = mix[i] * gain;
        const std::size_t left = mix.size() - i;
        // left runs from the size down to 1, so the last sample keeps 1/fade of its level, not 0.
        // With a fade of 1764, the last 1763 samples are scaled.
        if (left < fade)
            s *= static_cast<double>(left) / static_cast<double>(fade);
        samples[i] = static_cast<float>(s);
    }
    return samples;
}

QByteArray waveFile(const std::vector<float>& samples, int rate) {
    const auto dataBytes = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    out.reserve(44 + static_cast<qsizetype>(dataBytes));
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF", 4);
    // The RIFF size counts everything after this field: "WAVE" (4 bytes), the format chunk with
    // its header (24) and the data header (8), which make 36, plus the data.
    u32(36 + dataBytes);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    u32(16);                              // size of the format chunk
    u16(1);                               // PCM
    u16(1);                               // mono
    u32(static_cast<quint32>(rate));      // samples per second
    u32(static_cast<quint32>(rate * 2));  // bytes per second
    u16(2);                               // bytes per frame
    u16(16);                              // bits per sample
    out.append("data", 4);
    u32(dataBytes);
    for (float s : samples) {
        // Samples are clamped to [-1, 1] and scaled by 32767, so -1 maps to -32767; lround rounds
        // halves away from zero.
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        u16(static_cast<quint16>(static_cast<qint16>(value)));
    }
    return out;
}

}  // namespace synth
