#!/usr/bin/env python3
"""Synthesises every sound clip of the game into assets/sounds/NAME.wav (16-bit PCM, mono).

Python 3 standard library only, and seeded, so a run makes the same files every time:

    python3 tools/make_sounds.py            # all clips
    python3 tools/make_sounds.py RifleShot  # only the clips named

Each clip is as long as the data that names it says (an AudioClip's "length"), so the engine's
idea of when a clip ends and the mixer's agree. The two music clips loop seamlessly: whatever rings
past the end of the loop is folded back onto its start.
"""

import array
import math
import os
import random
import sys
import wave

FX_RATE = 44100
MUSIC_RATE = 22050
TAU = 2 * math.pi
from scene_json import assets, run

# Slow (minutes): the check of generated files leaves it out.
SLOW = True


# --------------------------------------------------------------------------------------------------
# Building blocks: a clip is a list of floats; helpers write into it.

def silence(seconds, rate=FX_RATE):
    return [0.0] * int(round(seconds * rate))


def mix(into, sound, at_seconds, gain=1.0, rate=FX_RATE, wrap=False):
    """Adds `sound` into `into` from `at_seconds`; with `wrap` the overflow goes round to the start."""
    start = int(at_seconds * rate)
    n = len(into)
    for i, s in enumerate(sound):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        into[j] += s * gain


def noise(seconds, rng, rate=FX_RATE):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * rate))]


def lowpass(samples, cutoff, rate=FX_RATE):
    """One-pole low-pass; `cutoff` is a number in Hz or a function of time giving Hz."""
    out = []
    y = 0.0
    for i, x in enumerate(samples):
        c = cutoff(i / rate) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TAU * c / rate)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff, rate=FX_RATE):
    low = lowpass(samples, cutoff, rate)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, low_hz, high_hz, rate=FX_RATE):
    return lowpass(highpass(samples, low_hz, rate), high_hz, rate)


def envelope(samples, attack, decay, rate=FX_RATE):
    """Linear attack, then exponential decay with time constant `decay` seconds."""
    out = []
    for i, x in enumerate(samples):
        t = i / rate
        g = t / attack if t < attack else math.exp(-(t - attack) / decay)
        out.append(x * g)
    return out


def fade_out(samples, seconds, rate=FX_RATE):
    n = min(len(samples), int(seconds * rate))
    for k in range(n):
        samples[len(samples) - 1 - k] *= k / n
    return samples


def tone(seconds, freq, rate=FX_RATE, partials=((1, 1.0),), vibrato=(0.0, 0.0)):
    """A tone whose pitch `freq` may be a function of time; partials are (multiple, amplitude)."""
    out = []
    phase = 0.0
    depth, speed = vibrato
    for i in range(int(seconds * rate)):
        t = i / rate
        f = freq(t) if callable(freq) else freq
        f *= 1.0 + depth * math.sin(TAU * speed * t)
        phase += TAU * f / rate
        out.append(sum(a * math.sin(m * phase) for m, a in partials))
    return out


def metal(seconds, base, rng, rate=FX_RATE, decay=0.05):
    """A struck piece of metal: inharmonic partials, each dying away at its own pace."""
    ratios = (1.0, 2.76, 5.40, 8.93)
    out = silence(seconds, rate)
    for k, r in enumerate(ratios):
        f = base * r * rng.uniform(0.98, 1.02)
        d = decay / (1 + 0.6 * k)
        amp = 1.0 / (1 + k)
        for i in range(len(out)):
            t = i / rate
            out[i] += amp * math.sin(TAU * f * t) * math.exp(-t / d)
    return out


def karplus(seconds, freq, rng, rate=MUSIC_RATE, damping=0.996, brightness=0.5):
    """A plucked string (Karplus-Strong)."""
    period = max(2, int(rate / freq))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    # A softer pluck: smooth the burst once.
    line = [brightness * line[i] + (1 - brightness) * line[i - 1] for i in range(period)]
    out = []
    for i in range(int(seconds * rate)):
        j = i % period
        nxt = line[(j + 1) % period]
        v = line[j]
        out.append(v)
        line[j] = damping * 0.5 * (v + nxt)
    # The burst that starts a pluck is white noise; taking its top off keeps the attack from hissing.
    return lowpass(out, 3000, rate)


def normalise(samples, peak):
    top = max((abs(s) for s in samples), default=0.0)
    if top == 0:
        return samples
    return [s * peak / top for s in samples]


def write(name, samples, rate=FX_RATE):
    data = array.array("h", (max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    if sys.byteorder == "big":
        data.byteswap()
    path = os.path.join(assets(), "sounds", name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())
    print("%-16s %6.2f s  %s" % (name, len(samples) / rate, os.path.relpath(path)))


def fit(samples, seconds, rate=FX_RATE):
    """Exactly `seconds` long, ending in silence rather than a cut."""
    n = int(round(seconds * rate))
    samples = (samples + [0.0] * n)[:n]
    return fade_out(samples, min(0.02, seconds / 4), rate)


# --------------------------------------------------------------------------------------------------
# Weapons

def rifle_shot(rng):
    length = 0.6
    crack = envelope(noise(0.08, rng), 0.0005, 0.012)
    crack = highpass(crack, 900)
    body = envelope(lowpass(noise(0.35, rng), lambda t: 4000 * math.exp(-t * 18) + 300), 0.001, 0.06)
    thump = envelope(tone(0.3, lambda t: 40 + 110 * math.exp(-t * 30)), 0.001, 0.07)
    tail = envelope(lowpass(noise(length, rng), 700), 0.02, 0.18)
    out = silence(length)
    mix(out, crack, 0, 1.0)
    mix(out, body, 0, 0.9)
    mix(out, thump, 0, 0.9)
    mix(out, tail, 0.01, 0.25)
    return fit(normalise(out, 0.97), length)


def bullet_whiz(rng):
    length = 0.3
    n = int(length * FX_RATE)
    src = noise(length, rng)
    out = []
    y1 = y2 = 0.0
    for i, x in enumerate(src):
        t = i / FX_RATE
        # A resonant filter sweeping down as the bullet passes: the Doppler drop.
        f = 2600 - 1600 * (t / length)
        r = 0.985
        c = 2 * r * math.cos(TAU * f / FX_RATE)
        y = x + c * y1 - r * r * y2
        y2, y1 = y1, y
        g = math.sin(math.pi * min(1.0, i / n)) ** 2
        out.append(y * g)
    return fit(normalise(out, 0.5), length)


def mechanical(rng, hits, length, base=1800, decay=0.025, gain=0.8):
    """Clacks and slides of a rifle's action: `hits` are (time, pitch factor, loudness)."""
    out = silence(length)
    for at, pitch, loud in hits:
        clack = metal(0.12, base * pitch, rng, decay=decay)
        snap = envelope(highpass(noise(0.03, rng), 2000), 0.0003, 0.004)
        mix(out, clack, at, loud)
        mix(out, snap, at, loud * 0.8)
    return fit(normalise(out, gain), length)


def reload_sound(rng):
    length = 1.5
    out = mechanical(rng, [(0.08, 0.8, 0.8), (0.30, 1.1, 0.5), (0.90, 0.9, 0.7), (1.15, 0.7, 1.0)], length)
    # The magazine sliding home between the clacks.
    slide = envelope(bandpass(noise(0.4, rng), 400, 2500), 0.15, 0.12)
    mix(out, slide, 0.55, 0.25)
    return fit(normalise(out, 0.8), length)


def shell_drop(rng, seed_pitch):
    length = 0.2
    out = silence(length)
    # A brass casing bounces two or three times, each bounce quieter and sooner.
    at, loud = 0.0, 1.0
    for _ in range(3):
        mix(out, metal(0.15, seed_pitch * rng.uniform(0.97, 1.03), rng, decay=0.03), at, loud)
        at += rng.uniform(0.04, 0.06) * loud
        loud *= 0.45
    return fit(normalise(out, 0.45), length)


def footstep(rng):
    length = 0.3
    crunch = envelope(bandpass(noise(0.2, rng), 300, 3000), 0.01, 0.04)
    thud = envelope(tone(0.15, 70), 0.005, 0.03)
    out = silence(length)
    mix(out, crunch, 0, 0.7)
    mix(out, thud, 0, 0.6)
    return fit(normalise(out, 0.35), length)


# --------------------------------------------------------------------------------------------------
# Hits and the interface

def hit_flesh(rng, pitch, length):
    slap = envelope(lowpass(noise(0.08, rng), 2500), 0.001, 0.015)
    thud = envelope(tone(length, lambda t: pitch * (1 + 0.6 * math.exp(-t * 40))), 0.002, 0.07)
    out = silence(length)
    mix(out, thud, 0, 1.0)
    mix(out, slap, 0, 0.7)
    return fit(normalise(out, 0.8), length)


def hit_head(rng):
    length = 0.4
    crack = envelope(bandpass(noise(0.05, rng), 1200, 6000), 0.0005, 0.008)
    knock = metal(0.2, 420, rng, decay=0.02)
    out = hit_flesh(rng, 95, length)
    mix(out, crack, 0, 0.9)
    mix(out, knock, 0.002, 0.3)
    return fit(normalise(out, 0.85), length)


def click(rng):
    length = 0.2
    blip = envelope(tone(0.06, 2200, partials=((1, 1.0), (2, 0.3))), 0.0008, 0.008)
    tick = envelope(highpass(noise(0.01, rng), 3000), 0.0002, 0.002)
    body = envelope(tone(0.05, 650), 0.001, 0.012)
    out = silence(length)
    mix(out, blip, 0, 0.6)
    mix(out, tick, 0, 0.4)
    mix(out, body, 0.004, 0.5)
    return fit(normalise(out, 0.6), length)


# --------------------------------------------------------------------------------------------------
# Animal calls

def voiced(length, pitch, rng, partials, formant, breath=0.2, vibrato=(0.01, 5.0), attack=0.05, rate=FX_RATE):
    """A voice: harmonics over a pitch curve, shaped by a low-pass `formant` and some breath."""
    body = tone(length, pitch, rate, partials=partials, vibrato=vibrato)
    air = bandpass(noise(length, rng, rate), 300, 3000, rate)
    out = [b + breath * a for b, a in zip(body, air)]
    out = lowpass(out, formant, rate)
    n = len(out)
    for i in range(n):
        t = i / rate
        g = min(1.0, t / attack) * min(1.0, (length - t) / (length * 0.35))
        out[i] *= max(0.0, g)
    return out


def saw_partials(count, tilt=1.0):
    return tuple((k, 1.0 / (k ** tilt)) for k in range(1, count + 1))


def lion_roar(rng, length=2.0, base=95):
    pitch = lambda t: base * (1 + 0.5 * math.sin(math.pi * min(1.0, t / (length * 0.8))))
    growl = voiced(length, pitch, rng, saw_partials(14, 0.9), lambda t: 900 + 700 * math.sin(math.pi * t / length),
                   breath=0.5, vibrato=(0.03, 23.0), attack=0.15)
    return fit(normalise(growl, 0.85), length)


def tiger_roar(rng):
    return lion_roar(rng, 1.8, 120)


def elephant_trumpet(rng):
    length = 1.6
    pitch = lambda t: 420 + 260 * min(1.0, t / 0.25) - 120 * max(0.0, t - 1.0)
    blare = voiced(length, pitch, rng, saw_partials(10, 0.7), 3500, breath=0.3, vibrato=(0.02, 7.0), attack=0.08)
    return fit(normalise(blare, 0.85), length)


def rhino_snort(rng):
    length = 0.8
    out = silence(length)
    for at in (0.0, 0.38):
        puff = envelope(bandpass(noise(0.35, rng), 150, 1400), 0.03, 0.08)
        grunt = envelope(tone(0.3, 75, partials=saw_partials(6)), 0.02, 0.07)
        mix(out, puff, at, 1.0)
        mix(out, grunt, at, 0.5)
    return fit(normalise(out, 0.8), length)


def gazelle_call(rng):
    length = 0.6
    pitch = lambda t: 700 + 250 * math.sin(math.pi * t / 0.5)
    bleat = voiced(length, pitch, rng, saw_partials(6, 1.2), 2600, breath=0.15, vibrato=(0.05, 14.0), attack=0.03)
    return fit(normalise(bleat, 0.7), length)


def zebra_call(rng):
    length = 1.0
    out = silence(length)
    # The zebra's bark: a run of short, falling yelps.
    for k in range(4):
        at = 0.05 + k * 0.2
        yelp = voiced(0.16, lambda t, k=k: 900 - 300 * t / 0.16 - 60 * k, rng, saw_partials(8), 3000,
                      breath=0.3, attack=0.01)
        mix(out, yelp, at, 1.0 - 0.15 * k)
    return fit(normalise(out, 0.75), length)


def cheetah_call(rng):
    length = 0.5
    out = silence(length)
    for at in (0.0, 0.22):
        chirp = voiced(0.18, lambda t: 1400 + 900 * math.sin(math.pi * t / 0.18), rng, ((1, 1.0), (2, 0.25)), 5000,
                       breath=0.05, vibrato=(0.0, 0.0), attack=0.01)
        mix(out, chirp, at, 1.0)
    return fit(normalise(out, 0.6), length)


def wolf_howl(rng):
    length = 2.5
    pitch = lambda t: 380 + 220 * min(1.0, t / 0.5) - 90 * max(0.0, (t - 1.4) / 1.1)
    howl = voiced(length, pitch, rng, ((1, 1.0), (2, 0.2), (3, 0.06)), 2500, breath=0.08, vibrato=(0.012, 5.5),
                  attack=0.3)
    return fit(normalise(howl, 0.75), length)


# --------------------------------------------------------------------------------------------------
# Music: a loop of bars of drums, a low pad and a plucked melody

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq_of(note):
    """"A3" -> 220 Hz; "C#4", "Bb2" too."""
    name, rest = note[0], note[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + NOTE[name] + shift
    return 440.0 * 2 ** ((midi - 69) / 12)


def kick(rng, rate=MUSIC_RATE):
    return envelope(tone(0.35, lambda t: 45 + 90 * math.exp(-t * 35), rate), 0.002, 0.09, rate)


def frame_drum(rng, pitch, rate=MUSIC_RATE):
    skin = envelope(tone(0.3, lambda t: pitch * (1 + 0.3 * math.exp(-t * 50)), rate, partials=((1, 1.0), (1.6, 0.4))),
                    0.001, 0.06, rate)
    slap = envelope(bandpass(noise(0.05, rng, rate), 500, 4000, rate), 0.0005, 0.01, rate)
    return [a + 0.5 * b for a, b in zip(skin, slap + [0.0] * len(skin))]


def shaker(rng, rate=MUSIC_RATE):
    return envelope(highpass(noise(0.08, rng, rate), 4000, rate), 0.01, 0.02, rate)


def pad(chord, seconds, rate=MUSIC_RATE):
    """Detuned soft tones with a slow swell, as long as one chord."""
    out = [0.0] * int(seconds * rate)
    for note in chord:
        f = freq_of(note)
        for detune in (0.997, 1.003):
            w = TAU * f * detune / rate
            for i in range(len(out)):
                out[i] += math.sin(w * i) + 0.25 * math.sin(2 * w * i)
    n = len(out)
    for i in range(n):
        t = i / rate
        out[i] *= min(1.0, t / 0.8) * min(1.0, (seconds - t) / 0.8)
    return out


def compose(length, bpm, chords, melody, rng, drums=True, pulse="hunt"):
    rate = MUSIC_RATE
    beat = 60.0 / bpm
    bar = 4 * beat
    out = [0.0] * int(round(length * rate))
    bars = int(round(length / bar))
    k, d, sh = kick(rng), frame_drum(rng, 180), shaker(rng)
    low_d = frame_drum(rng, 110)
    for b in range(bars):
        chord = chords[b % len(chords)]
        mix(out, pad(chord, bar, rate), b * bar, 0.05, rate, wrap=True)
        # A bass pluck on the chord's root every half bar.
        root = chord[0][:-1] + str(int(chord[0][-1]) - 1)
        for half in (0, 2):
            mix(out, karplus(1.6, freq_of(root), rng, damping=0.995), b * bar + half * beat, 0.35, rate, wrap=True)
        if not drums:
            continue
        for step in range(16):
            at = b * bar + step * beat / 4
            if pulse == "hunt":
                if step in (0, 6, 10):
                    mix(out, k, at, 0.7, rate, wrap=True)
                if step in (4, 12):
                    mix(out, d, at, 0.45, rate, wrap=True)
                if step in (3, 14) and b % 2:
                    mix(out, low_d, at, 0.35, rate, wrap=True)
            elif step in (0, 8):
                mix(out, low_d, at, 0.3, rate, wrap=True)
            if step % 2 == 0:
                mix(out, sh, at, 0.08 + 0.05 * (step % 4 == 2), rate, wrap=True)
    # The melody: (bar, beat, note, beats held), repeated over the loop.
    phrase_bars = max(m[0] for m in melody) + 1
    for rep in range(bars // phrase_bars):
        for bar_no, beat_no, note, held in melody:
            at = (rep * phrase_bars + bar_no) * bar + beat_no * beat
            pluck = karplus(held * beat + 0.8, freq_of(note), rng, damping=0.998, brightness=0.7)
            mix(out, pluck, at, 0.3, rate, wrap=True)
    return normalise(out, 0.7)


HUNT_CHORDS = [("A3", "C4", "E4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4"),
               ("A3", "C4", "E4"), ("D3", "F3", "A3"), ("F3", "A3", "C4"), ("E3", "G#3", "B3")]
HUNT_MELODY = [(0, 0, "E5", 1), (0, 1.5, "D5", 0.5), (0, 2, "C5", 1), (0, 3, "A4", 1),
               (1, 0, "C5", 1.5), (1, 2, "B4", 1), (1, 3, "A4", 1),
               (2, 0, "A4", 1), (2, 1, "C5", 1), (2, 2, "F5", 2),
               (3, 0, "D5", 1.5), (3, 2, "B4", 1), (3, 3, "G4", 1),
               (4, 0, "E5", 1), (4, 2, "A5", 1), (4, 3, "G5", 1),
               (5, 0, "F5", 2), (5, 2, "D5", 2),
               (6, 0, "C5", 1), (6, 1, "A4", 1), (6, 2, "C5", 1), (6, 3, "E5", 1),
               (7, 0, "D5", 1), (7, 1, "B4", 1), (7, 2, "G#4", 2)]
MENU_CHORDS = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")]
MENU_MELODY = [(0, 0, "G4", 1), (0, 1, "C5", 1), (0, 2, "E5", 2),
               (1, 0, "E5", 1), (1, 1, "D5", 1), (1, 2, "C5", 1), (1, 3, "A4", 1),
               (2, 0, "A4", 1), (2, 1, "C5", 1), (2, 2, "F5", 1.5), (2, 3.5, "E5", 0.5),
               (3, 0, "D5", 2), (3, 2, "B4", 1), (3, 3, "G4", 1)]


def hunt_music(rng):
    # 96 s at 80 beats a minute: 32 bars of 3 s.
    return compose(96.0, 80, HUNT_CHORDS, HUNT_MELODY, rng)


def menu_music(rng):
    # 64 s at 90 beats a minute: 24 bars of 2 2/3 s.
    return compose(64.0, 90, MENU_CHORDS, MENU_MELODY, rng, pulse="menu")


# --------------------------------------------------------------------------------------------------
# The clip list: name -> (maker, sample rate). Names and lengths are what the scenes, templates and
# code name; the README lists them.

CLIPS = {
    "RifleShot": (rifle_shot, FX_RATE),
    "BulletWhiz": (bullet_whiz, FX_RATE),
    "RifleReload": (reload_sound, FX_RATE),
    "RifleReady": (lambda rng: mechanical(rng, [(0.05, 1.0, 0.7), (0.3, 0.8, 1.0)], 0.6), FX_RATE),
    "RifleEmpty": (lambda rng: mechanical(rng, [(0.0, 1.4, 1.0)], 0.2, base=2400, decay=0.012, gain=0.6), FX_RATE),
    "ShellClink1": (lambda rng: shell_drop(rng, 3100), FX_RATE),
    "ShellClink2": (lambda rng: shell_drop(rng, 3500), FX_RATE),
    "StepGrass1": (footstep, FX_RATE),
    "StepGrass2": (footstep, FX_RATE),
    "StepGrass3": (footstep, FX_RATE),
    "HitFlesh1": (lambda rng: hit_flesh(rng, 70, 0.4), FX_RATE),
    "HitFlesh2": (lambda rng: hit_flesh(rng, 58, 0.5), FX_RATE),
    "HitHead": (hit_head, FX_RATE),
    "Click": (click, FX_RATE),
    "GazelleCall": (gazelle_call, FX_RATE),
    "ZebraCall": (zebra_call, FX_RATE),
    "LionRoar": (lion_roar, FX_RATE),
    "TigerRoar": (tiger_roar, FX_RATE),
    "CheetahCall": (cheetah_call, FX_RATE),
    "ElephantTrumpet": (elephant_trumpet, FX_RATE),
    "RhinoSnort": (rhino_snort, FX_RATE),
    "WolfHowl": (wolf_howl, FX_RATE),
    "HuntMusic": (hunt_music, MUSIC_RATE),
    "MenuMusic": (menu_music, MUSIC_RATE),
}


def main(*names):
    unknown = [n for n in names if n not in CLIPS]
    if unknown:
        sys.stderr.write("make_sounds: no clip named %s; the clips are: %s\n" % (", ".join(unknown), ", ".join(CLIPS)))
        return 2
    os.makedirs(assets() / "sounds", exist_ok=True)
    for name in names or CLIPS:
        maker, rate = CLIPS[name]
        # One generator per clip, seeded by its name, so one clip can be remade alone and come out the same.
        rng = random.Random(name)
        write(name, maker(rng), rate)
    return 0


if __name__ == "__main__":
    sys.exit(run("make_sounds.py", main, sys.argv[1:]))
