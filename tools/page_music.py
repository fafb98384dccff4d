#!/usr/bin/env python3
"""The page's copies of the music: half the sample rate of the window's, for a smaller download.

    tools/page_music.py OUT_DIR IN.wav [IN.wav ...]

Each 16-bit mono clip is low-passed below the new Nyquist frequency (a windowed-sinc half-band
filter) and every other sample kept. The filter wraps around the clip's ends, as the music loops:
the copy loops as seamlessly as the original. The music is plucked strings under 3 kHz, so halving
22,050 Hz loses nothing a player hears.
"""
import math
import operator
import os
import sys
import wave
from array import array

TAPS = 31  # odd: a half-band filter's every other tap but the middle one is zero


def half_band():
    middle = TAPS // 2
    taps = []
    for k in range(TAPS):
        n = k - middle
        ideal = 0.5 if n == 0 else math.sin(math.pi * n / 2) / (math.pi * n)
        blackman = 0.42 - 0.5 * math.cos(2 * math.pi * k / (TAPS - 1)) + 0.08 * math.cos(4 * math.pi * k / (TAPS - 1))
        taps.append(ideal * blackman)
    gain = sum(taps)
    return [t / gain for t in taps]


def halve(samples):
    """Every other sample of the low-passed clip, the clip taken as a loop."""
    n = len(samples) // 2
    middle = TAPS // 2
    looped = samples[-middle:] + samples + samples[:middle + 1]
    out = [0.0] * n
    for k, tap in enumerate(half_band()):
        if abs(tap) < 1e-12:
            continue
        out = list(map(operator.add, out, map(tap.__mul__, looped[k:k + 2 * n:2])))
    return out


def convert(source, target):
    with wave.open(source, 'rb') as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            sys.exit(f'{source}: only 16-bit mono clips are halved')
        rate = w.getframerate()
        frames = w.readframes(w.getnframes())
    pcm = array('h')
    pcm.frombytes(frames)
    if sys.byteorder == 'big':
        pcm.byteswap()
    halved = array('h', (max(-32768, min(32767, round(v * 32768.0))) for v in halve([v / 32768.0 for v in pcm])))
    if sys.byteorder == 'big':
        halved.byteswap()
    with wave.open(target, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate // 2)
        w.writeframes(halved.tobytes())


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    os.makedirs(argv[1], exist_ok=True)
    for source in argv[2:]:
        convert(source, os.path.join(argv[1], os.path.basename(source)))


if __name__ == '__main__':
    main(sys.argv)
