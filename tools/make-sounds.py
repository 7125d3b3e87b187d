#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/resources/Sound/ as small WAV files.

Only the Python standard library is used (math, random and wave), so the sounds can be remade anywhere:
python3 tools/make-sounds.py [output folder]. Noise comes from a seeded generator, so the output is the same
on every run. All sounds are 16-bit mono at 22050 Hz; the engine converts them to its mixing format.

    gate           a bright sweep up with a chime: a new job
    pickup         a quick two-note blip: a tool picked up
    upgrade        a rising arpeggio: a held tool grows
    task_success   a major chord that rings out
    task_failure   two falling, wobbling notes
    boxer_blow     a low thump with a slap of noise
    character_hit  a crunch that drops in pitch
    click          a short tick for interface buttons
    music          an eight-second loop (120 beats a minute) that plays under the gameplay
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at=0.0, gain=1.0):
    """Adds `sound` into `into` from `at` seconds on, growing `into` if needed."""
    start = int(at * RATE)
    if len(into) < start + len(sound):
        into.extend([0.0] * (start + len(sound) - len(into)))
    for i, v in enumerate(sound):
        into[start + i] += v * gain
    return into


def envelope(n, attack, release, curve=1.0):
    """Attack and release in seconds; the release decays to silence at the end of n samples."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        g = min(1.0, i / a)
        left = n - i
        if left < r:
            g *= (left / r) ** curve
        out.append(g)
    return out


def tone(freq_from, seconds, freq_to=None, shape="sine", attack=0.005, release=None, vibrato=0.0, curve=1.0):
    """A note gliding from freq_from to freq_to (exponentially), with an envelope."""
    n = int(seconds * RATE)
    freq_to = freq_to or freq_from
    release = seconds * 0.8 if release is None else release
    env = envelope(n, attack, release, curve)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq_from * (freq_to / freq_from) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 6.0 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        else:  # a soft saw: the first harmonics only, so it does not buzz
            v = sum(math.sin(2 * math.pi * k * p) / k for k in range(1, 6)) * 0.55
        out.append(v * env[i])
    return out


def noise(seconds, seed, attack=0.001, release=None, smooth=0.0):
    """Noise, low-passed by `smooth` (0 bright, near 1 dull)."""
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, seconds * 0.9 if release is None else release, 2.0)
    out, last = [], 0.0
    for i in range(n):
        last = last * smooth + rnd.uniform(-1, 1) * (1 - smooth)
        out.append(last * env[i])
    return out


def note(name):
    """Frequency of a note name such as 'A4' or 'C#5'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0,
             "A#": 1, "B": 2}
    return 440.0 * 2 ** ((names[name[:-1]] + 12 * (int(name[-1]) - 4)) / 12)


def normalise(samples, peak=0.85):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / top for v in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples))


def gate():
    s = mix(silence(0.4), tone(300, 0.22, 1400, "triangle", release=0.12), 0.0, 0.6)
    s = mix(s, noise(0.22, seed=1, smooth=0.6), 0.0, 0.15)
    mix(s, tone(note("E6"), 0.25, release=0.22), 0.12, 0.5)
    return mix(s, tone(note("B6"), 0.22, release=0.2), 0.16, 0.3)


def pickup():
    s = tone(note("A5"), 0.07, shape="square", release=0.03)
    return mix(s, tone(note("E6"), 0.11, shape="square", release=0.08), 0.06)


def upgrade():
    s = []
    for i, n in enumerate(["C5", "E5", "G5", "C6"]):
        mix(s, tone(note(n), 0.16, shape="triangle", release=0.12), i * 0.07)
    return s


def task_success():
    s = []
    for i, n in enumerate(["C5", "E5", "G5"]):
        mix(s, tone(note(n), 0.9 - i * 0.06, shape="sine", release=0.8, curve=2.0), i * 0.06, 0.5)
    return mix(s, tone(note("C6"), 0.7, release=0.65, curve=2.0), 0.18, 0.35)


def task_failure():
    s = tone(note("E4"), 0.3, note("D#4"), "saw", release=0.12, vibrato=0.02)
    return mix(s, tone(note("C#4"), 0.45, note("A#3"), "saw", release=0.35, vibrato=0.03), 0.28)


def boxer_blow():
    s = tone(140, 0.22, 45, "sine", attack=0.001, release=0.2, curve=2.0)
    return mix(s, noise(0.08, seed=2, smooth=0.3), 0.0, 0.6)


def character_hit():
    s = noise(0.3, seed=3, smooth=0.5, release=0.28)
    return mix(s, tone(420, 0.3, 90, "square", attack=0.001, release=0.25), 0.0, 0.5)


def click():
    return mix(tone(1800, 0.03, 1200, "triangle", attack=0.0005, release=0.025, curve=2.0),
               noise(0.012, seed=4), 0.0, 0.3)


def music():
    """Four bars of 120 beats a minute: bass, chords and a tune, every note ending inside the loop."""
    beat = 0.5
    length = 16 * beat
    s = silence(length)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    basses = ["C3", "A2", "F2", "G2"]
    tune = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5", "E5", "C5", "A4", "C5", "D5", "B4", "G4", "B4"]
    for bar in range(4):
        t0 = bar * 4 * beat
        for b in range(4):
            mix(s, tone(note(basses[bar]), beat * 0.9, shape="triangle", release=0.2), t0 + b * beat, 0.45)
        for b in (1, 3):
            for n in chords[bar]:
                mix(s, tone(note(n), beat * 0.7, shape="saw", attack=0.01, release=0.25), t0 + b * beat, 0.12)
        for b in range(4):
            mix(s, noise(0.05, seed=10 + bar * 4 + b, smooth=0.2), t0 + b * beat + beat / 2, 0.08)
    for i, n in enumerate(tune):
        mix(s, tone(note(n), beat * 0.85, shape="square", attack=0.01, release=0.3), i * beat, 0.16)
    return s[: int(length * RATE)]


SOUNDS = {
    "gate": gate,
    "pickup": pickup,
    "upgrade": upgrade,
    "task_success": task_success,
    "task_failure": task_failure,
    "boxer_blow": boxer_blow,
    "character_hit": character_hit,
    "click": click,
    "music": music,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "resources",
                                                            "Sound")
    os.makedirs(out, exist_ok=True)
    for name, make in SOUNDS.items():
        # The music sits under the effects, so that the two together seldom reach full scale.
        samples = normalise(make(), 0.4 if name == "music" else 0.8)
        write_wav(os.path.join(out, name + ".wav"), samples)
        print(f"{name}.wav: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
