#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Additive synthesis of the game's two sounds from small text recipes (media/sounds/*.recipe).
//
// A recipe is a list of lines; '#' starts a comment.
//   rate HZ                       sample rate (default 44100)
//   seconds S                     length of the sound
//   voice NAME                    starts a voice; the lines below up to the next voice belong to it
//     partial RATIO AMP DECAY [ATTACK]
//                                 a sine at RATIO times the note's pitch; DECAY is the time in
//                                 seconds to fall to 1/e (0: held), ATTACK its own rise time
//     attack S / release S        rise at the note's start, fall after its end
//     vibrato HZ DEPTH            pitch wobble, DEPTH as a fraction of the pitch
//     noise AMP DECAY             a soft noise burst at the note's start (a mallet, a breath)
//   note START DURATION PITCH VELOCITY VOICE
//                                 PITCH is a frequency in Hz or a note name such as G4, C#5
// The mix is normalised to a peak of -1 dBFS and ends with a short fade, so it never clicks.
namespace synth {

struct Partial {
    double ratio = 1.0;
    double amplitude = 1.0;
    double decay = 0.0;
    double attack = 0.0;
};

struct Voice {
    QString name;
    std::vector<Partial> partials;
    double attack = 0.005;
    double release = 0.05;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
    double noiseAmplitude = 0.0;
    double noiseDecay = 0.02;
};

struct Note {
    double start = 0.0;
    double duration = 0.0;
    double frequency = 440.0;
    double velocity = 1.0;
    int voice = 0;
};

struct Recipe {
    int rate = 44100;
    double seconds = 1.0;
    std::vector<Voice> voices;
    std::vector<Note> notes;
};

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3"; 0 if the name is not one.
double noteFrequency(const QString& name);

// Parses a recipe; on failure returns false and says why (with the line number) in error.
bool parseRecipe(const QString& text, Recipe& recipe, QString& error);

// Renders the recipe to samples in [-1, 1].
std::vector<float> render(const Recipe& recipe);

// A 16-bit PCM mono RIFF/WAVE file of the samples.
QByteArray waveFile(const std::vector<float>& samples, int rate);

}  // namespace synth
