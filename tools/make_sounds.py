#!/usr/bin/env python3
"""Writes the game's sounds, content/audio/<Name>.wav, by synthesis: nothing recorded or taken.

Every clip is 22050 Hz, mono, 16-bit, made from oscillators, seeded noise, filters and envelopes,
so the same script gives the same bytes on every machine.

    tools/make_sounds.py            write the clips
    tools/make_sounds.py --check    exit 1 when a clip file differs from what this script makes
"""
import math
import os
import struct
import sys

import generated_files

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
AUDIO = os.path.join(ROOT, "content", "audio")
RATE = 22050
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks


class Noise:
    """White noise in -1..1 from a fixed linear congruential sequence (not Python's random, whose
    float generation is not promised to stay the same across versions)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0

    def block(self, n):
        return [self.next() for _ in range(n)]


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def tone(freq, seconds, shape="sine", phase=0.0, glide_to=None):
    """An oscillator; glide_to slides the frequency linearly to that value over the tone."""
    n = frames(seconds)
    out = [0.0] * n
    ph = phase
    for i in range(n):
        f = freq if glide_to is None else freq + (glide_to - freq) * i / max(1, n - 1)
        ph += f / RATE
        ph -= math.floor(ph)
        if shape == "sine":
            out[i] = math.sin(TAU * ph)
        elif shape == "square":
            out[i] = 1.0 if ph < 0.5 else -1.0
        elif shape == "saw":
            out[i] = 2.0 * ph - 1.0
        elif shape == "triangle":
            out[i] = 4.0 * abs(ph - 0.5) - 1.0
    return out


def envelope(samples, attack, decay_rate=None, hold=None, release=None):
    """Attack ramp (s), then an exponential decay (per second) or a hold then a linear release."""
    a = max(1, frames(attack))
    out = samples[:]
    for i in range(len(out)):
        t = i / RATE
        g = min(1.0, i / a)
        if decay_rate is not None and i >= a:
            g *= math.exp(-decay_rate * (i - a) / RATE)
        if hold is not None and release is not None and t > attack + hold:
            g *= max(0.0, 1.0 - (t - attack - hold) / release)
        out[i] *= g
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff in Hz, a number or a function of the sample index."""
    out = [0.0] * len(samples)
    y = 0.0
    for i, x in enumerate(samples):
        c = cutoff(i) if callable(cutoff) else cutoff
        k = 1.0 - math.exp(-TAU * c / RATE)
        y += k * (x - y)
        out[i] = y
    return out


def highpass(samples, cutoff):
    lows = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, lows)]


def bandpass(samples, center, q):
    """A two-pole resonant band-pass (constant peak gain)."""
    w = TAU * center / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    out = [0.0] * len(samples)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


def mix(*parts):
    """Sums (samples, gain, start seconds) parts into one clip as long as the longest."""
    length = max(frames(start) + len(s) for s, _, start in parts)
    out = [0.0] * length
    for s, gain, start in parts:
        o = frames(start)
        for i, x in enumerate(s):
            out[o + i] += x * gain
    return out


def scale(samples, gain):
    return [x * gain for x in samples]


def normalise(samples, peak=0.9):
    top = max(abs(x) for x in samples) or 1.0
    return [x * peak / top for x in samples]


def fade_out(samples, seconds):
    n = min(len(samples), frames(seconds))
    out = samples[:]
    for i in range(n):
        out[len(out) - n + i] *= 1.0 - (i + 1) / n
    return out


def pluck(freq, seconds, seed, brightness=0.5, decay=0.996):
    """Karplus-Strong: a plucked string from a burst of noise in a delay line."""
    n = frames(seconds)
    period = max(2, int(round(RATE / freq)))
    noise = Noise(seed)
    line = lowpass(noise.block(period), 800 + 6000 * brightness)
    out = [0.0] * n
    for i in range(n):
        j = i % period
        nxt = line[(i + 1) % period]
        v = line[j]
        out[i] = v
        line[j] = decay * 0.5 * (v + nxt)
    return fade_out(out, 0.05)


def vowel(freq, seconds, formants, seed, glide_to=None, vibrato=0.0, breath=0.05):
    """A voice: a buzzing source (saw plus breath) through formant band-passes."""
    n = frames(seconds)
    noise = Noise(seed)
    src = [0.0] * n
    ph = 0.0
    for i in range(n):
        f = freq if glide_to is None else freq + (glide_to - freq) * i / max(1, n - 1)
        f *= 1.0 + vibrato * math.sin(TAU * 5.5 * i / RATE)
        ph += f / RATE
        ph -= math.floor(ph)
        src[i] = (2.0 * ph - 1.0) + breath * noise.next()
    out = [0.0] * n
    for center, gain, q in formants:
        for i, v in enumerate(bandpass(src, center, q)):
            out[i] += v * gain
    return out


def note_freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


# ---------------------------------------------------------------- the clips

# Formants (Hz, gain, Q) of a few vowels of a deep voice.
VOWEL_AH = [(700, 1.0, 6), (1150, 0.6, 8), (2600, 0.25, 10)]
VOWEL_OH = [(450, 1.0, 6), (800, 0.5, 8), (2800, 0.15, 10)]
VOWEL_EE = [(300, 0.8, 6), (2300, 0.5, 10), (3000, 0.3, 10)]
VOWEL_UH = [(600, 1.0, 6), (1000, 0.5, 8), (2500, 0.2, 10)]


def bell():
    """A struck church bell: inharmonic partials (hum, prime, tierce, quint, nominal and above),
    each dying at its own rate, plus the clapper's strike."""
    base = 220.0
    partials = [(0.5, 0.55, 0.9), (1.0, 0.8, 1.4), (1.2, 0.5, 1.8), (1.5, 0.35, 2.2), (2.0, 0.6, 2.6),
                (2.5, 0.2, 3.5), (2.61, 0.25, 3.8), (3.01, 0.15, 4.5), (4.1, 0.1, 6.0)]
    parts = []
    for k, (ratio, gain, rate) in enumerate(partials):
        parts.append((envelope(tone(base * ratio * (1 + 0.0007 * k), 3.0, phase=k * 0.13), 0.002, rate), gain, 0))
    strike = envelope(highpass(Noise(11).block(frames(0.05)), 1500), 0.0005, 90)
    parts.append((strike, 0.5, 0))
    return fade_out(normalise(mix(*parts)), 0.3)


def footstep(seed):
    """A boot on stone: a dull low knock and a short scuff."""
    knock = envelope(lowpass(Noise(seed).block(frames(0.12)), 500), 0.002, 45)
    body = envelope(tone(95, 0.12, glide_to=60), 0.002, 40)
    scuff = envelope(bandpass(Noise(seed + 1).block(frames(0.09)), 2500, 1.2), 0.01, 50)
    return normalise(mix((knock, 1.0, 0), (body, 0.6, 0), (scuff, 0.25, 0.015)), 0.8)


def grunt():
    """The king's 'oof!': a short low voiced syllable falling in pitch."""
    v = vowel(140, 0.35, VOWEL_UH, 21, glide_to=90, breath=0.2)
    return normalise(envelope(v, 0.02, hold=0.15, release=0.18))


def shout():
    """The king's frightened cry: a rising 'aaah!' that cracks upward."""
    v = vowel(220, 0.9, VOWEL_AH, 22, glide_to=420, vibrato=0.03, breath=0.1)
    return normalise(envelope(v, 0.04, hold=0.55, release=0.3))


def laugh():
    """The king's 'ho ho ho': five falling syllables."""
    parts = []
    for k in range(5):
        syl = vowel(200 - 12 * k, 0.16, VOWEL_OH, 30 + k, glide_to=170 - 12 * k, breath=0.35)
        parts.append((envelope(syl, 0.015, hold=0.07, release=0.08), 1.0 - 0.1 * k, 0.2 * k))
    return normalise(mix(*parts))


def scream(freq, seed, seconds):
    v = vowel(freq, seconds, VOWEL_EE, seed, glide_to=freq * 0.6, vibrato=0.05, breath=0.25)
    return normalise(envelope(v, 0.03, hold=seconds * 0.5, release=seconds * 0.45))


def thud():
    """A skull dropped on stone: a knock with a hollow ring."""
    knock = envelope(lowpass(Noise(41).block(frames(0.3)), 350), 0.001, 25)
    hollow = envelope(tone(180, 0.3, glide_to=150), 0.001, 18)
    click = envelope(highpass(Noise(42).block(frames(0.02)), 3000), 0.0005, 200)
    return normalise(mix((knock, 1.0, 0), (hollow, 0.5, 0), (click, 0.3, 0)))


def fire():
    """The fire trap: a whoosh of flame with crackles."""
    n = frames(1.4)
    roar = lowpass(Noise(51).block(n), lambda i: 300 + 2200 * math.exp(-3 * i / n))
    roar = envelope(roar, 0.08, 2.2)
    crackle = [0.0] * n
    noise = Noise(52)
    for i in range(n):
        if noise.next() > 0.994:
            for j in range(min(60, n - i)):
                crackle[i + j] += noise.next() * math.exp(-j / 8)
    crackle = envelope(crackle, 0.01, 1.5)
    return normalise(mix((roar, 1.0, 0), (highpass(crackle, 1500), 0.6, 0)))


def crash():
    """The lamp falling: glass and metal shattering, then tinkling bits."""
    n = frames(1.2)
    smash = envelope(highpass(Noise(61).block(n), 1800), 0.001, 7)
    ring = mix(*[(envelope(tone(f, 1.2), 0.001, r), g, 0) for f, g, r in
                 [(1870, 0.3, 6), (2630, 0.25, 8), (3410, 0.2, 9), (4520, 0.15, 11)]])
    bits = []
    noise = Noise(62)
    for k in range(9):
        start = 0.12 + 0.09 * k + 0.03 * noise.next()
        f = 2500 + 1500 * (noise.next() + 1)
        bits.append((envelope(tone(f, 0.08), 0.001, 60), 0.25, start))
    return normalise(mix((smash, 1.0, 0), (ring, 0.8, 0), *bits))


def door():
    """A wooden door: a creak (a slow, rough, rising squeal) then the knock of it opening."""
    n = frames(0.9)
    creak = [0.0] * n
    ph = 0.0
    noise = Noise(71)
    for i in range(n):
        f = 180 + 220 * i / n + 40 * math.sin(TAU * 3 * i / RATE)
        ph += f / RATE
        ph -= math.floor(ph)
        # Stick-slip: short pulses, not a pure tone.
        creak[i] = (1.0 if ph < 0.12 else 0.0) + 0.1 * noise.next()
    creak = envelope(bandpass(creak, 900, 2.0), 0.05, hold=0.6, release=0.2)
    knock = envelope(lowpass(Noise(72).block(frames(0.25)), 400), 0.001, 30)
    return normalise(mix((creak, 1.0, 0), (knock, 0.9, 0.75)))


def gate():
    """An iron gate: a chain rattle and a heavy metal clang."""
    n = frames(1.3)
    rattle = []
    noise = Noise(81)
    for k in range(14):
        start = 0.05 * k + 0.01 * noise.next()
        rattle.append((envelope(bandpass(Noise(82 + k).block(frames(0.05)), 3000, 3), 0.001, 80), 0.4, start))
    clang = mix(*[(envelope(tone(f, 1.3), 0.001, r), g, 0) for f, g, r in
                  [(220, 0.6, 3), (347, 0.5, 4), (561, 0.4, 5), (893, 0.3, 6), (1312, 0.2, 8)]])
    thump = envelope(lowpass(Noise(99).block(frames(0.3)), 250), 0.001, 20)
    return fade_out(normalise(mix(*rattle, (clang, 1.0, 0.65), (thump, 0.8, 0.65))), 0.15)


def portal():
    """The portal: a shimmering rising sweep with a hum."""
    n = frames(1.6)
    sweep = envelope(tone(200, 1.6, glide_to=900), 0.3, hold=0.9, release=0.4)
    shimmer = [0.0] * n
    for k, f in enumerate([600, 900, 1350, 2025]):
        for i, v in enumerate(tone(f, 1.6, phase=k * 0.2)):
            shimmer[i] += v * (0.5 + 0.5 * math.sin(TAU * (6 + k) * i / RATE)) * 0.3
    shimmer = envelope(shimmer, 0.4, hold=0.8, release=0.4)
    hum = envelope(tone(110, 1.6, "triangle"), 0.2, hold=1.0, release=0.4)
    return normalise(mix((sweep, 0.6, 0), (shimmer, 0.7, 0), (hum, 0.4, 0)))


def keys():
    """A bunch of keys picked up: bright jingles."""
    parts = []
    noise = Noise(91)
    for k in range(7):
        start = 0.04 * k + 0.01 * noise.next()
        f = 3000 + 1200 * (noise.next() + 1)
        ping = mix((envelope(tone(f, 0.25), 0.001, 25), 1.0, 0), (envelope(tone(f * 1.51, 0.25), 0.001, 35), 0.5, 0))
        parts.append((ping, 0.4, start + 0.02))
    return normalise(mix(*parts), 0.75)


def lightning():
    """The strike: a sharp electric crack."""
    n = frames(0.6)
    crack = envelope(highpass(Noise(101).block(n), 2000), 0.0005, 14)
    buzz = envelope(tone(60, 0.6, "saw"), 0.001, 10)
    return normalise(mix((crack, 1.0, 0), (lowpass(buzz, 1500), 0.4, 0)))


def thunder():
    """Thunder: a long, low, rumbling roll."""
    n = frames(2.8)
    rumble = lowpass(lowpass(Noise(111).block(n), 180), 120)
    roll = [math.exp(-1.3 * i / RATE) * (0.6 + 0.4 * math.sin(TAU * 1.7 * i / RATE) ** 2) for i in range(n)]
    rumble = [x * g for x, g in zip(rumble, roll)]
    boom = envelope(lowpass(Noise(112).block(frames(0.5)), 300), 0.02, 6)
    return fade_out(normalise(mix((rumble, 1.0, 0), (boom, 0.7, 0))), 0.4)


def sword():
    """The knight: a swoosh of the blade, then a clang of armour."""
    n = frames(0.3)
    swoosh = bandpass(Noise(121).block(n), 1200, 1.5)
    swoosh = [x * math.sin(math.pi * i / n) ** 2 for i, x in enumerate(swoosh)]
    clang = mix(*[(envelope(tone(f, 0.7), 0.001, r), g, 0) for f, g, r in
                  [(520, 0.5, 6), (1290, 0.4, 8), (2130, 0.3, 10), (3270, 0.2, 12)]])
    return normalise(mix((swoosh, 1.0, 0), (clang, 0.8, 0.28)))


def bones():
    """The skeletons: a dry rattle of bones and a hollow clack."""
    parts = []
    noise = Noise(141)
    for k in range(12):
        start = 0.035 * k + 0.015 * noise.next() + 0.015
        f = 700 + 500 * (noise.next() + 1)
        clack = envelope(bandpass(Noise(150 + k).block(frames(0.04)), f, 4), 0.0005, 120)
        parts.append((clack, 0.8 + 0.2 * noise.next(), start))
    return normalise(mix(*parts))


def click():
    """An interface button: a short, soft wooden tick."""
    tick = envelope(tone(1800, 0.05), 0.0005, 120)
    body = envelope(tone(600, 0.05), 0.0005, 90)
    return normalise(mix((tick, 0.6, 0), (body, 0.8, 0)), 0.6)


def coin():
    """A coin: two bright rising pings."""
    a = envelope(mix((tone(1319, 0.12, "square"), 0.3, 0), (tone(1319, 0.12), 0.7, 0)), 0.002, 25)
    b = envelope(mix((tone(1976, 0.4, "square"), 0.3, 0), (tone(1976, 0.4), 0.7, 0)), 0.002, 9)
    return normalise(lowpass(mix((a, 1.0, 0), (b, 1.0, 0.08)), 5000), 0.7)


def pickup():
    """Picking an object up: a quick soft upward blip."""
    return normalise(envelope(tone(400, 0.12, "triangle", glide_to=800), 0.005, 25), 0.6)


def drop():
    """Putting an object down: a small soft knock."""
    return normalise(envelope(lowpass(Noise(161).block(frames(0.15)), 600), 0.001, 35), 0.6)


def fanfare(notes, beat, seed, decay):
    parts = []
    t = 0.0
    for midi, beats in notes:
        for k, m in enumerate(midi):
            parts.append((pluck(note_freq(m), beats * beat + 0.8, seed + k, 0.7, decay), 0.5, t))
            parts.append((envelope(tone(note_freq(m), beats * beat + 0.3, "triangle"), 0.01, 4.0), 0.25, t))
        t += beats * beat
    return fade_out(normalise(mix(*parts)), 0.3)


def complete():
    """The level won: a bright rising major fanfare."""
    return fanfare([([67], 0.5), ([72], 0.5), ([76], 0.5), ([79, 72], 1), ([84, 76, 72], 2)], 0.16, 171, 0.998)


def fail():
    """The level lost: a falling, drooping minor phrase."""
    return fanfare([([67], 1), ([66], 1), ([65], 1), ([62, 58], 3)], 0.22, 181, 0.996)


def tune(melody, bass, beat, seed, brightness):
    """A loop: plucked melody and bass, a soft drum on the beat. The tails that run past the end
    wrap round to the start, so the clip loops without a seam."""
    beats = sum(b for _, b in melody)
    length = frames(beats * beat)
    parts = []
    t = 0.0
    for k, (m, b) in enumerate(melody):
        if m is not None:
            parts.append((pluck(note_freq(m), b * beat + 0.6, seed + k, brightness, 0.997), 0.45, t))
        t += b * beat
    t = 0.0
    for k, (m, b) in enumerate(bass):
        parts.append((pluck(note_freq(m), b * beat + 0.4, seed + 500 + k, 0.3, 0.995), 0.6, t))
        t += b * beat
    for k in range(int(beats)):
        drum = envelope(lowpass(Noise(seed + 900 + k).block(frames(0.2)), 200), 0.002, 30)
        parts.append((drum, 0.35 if k % 2 == 0 else 0.2, k * beat))
    whole = mix(*parts)
    out = whole[:length]
    for i in range(length, len(whole)):
        out[i - length] += whole[i]
    return normalise(out, 0.7)


def menu_music():
    """The menu: a cheerful lute tune in D major, 16 beats."""
    melody = [(62, 1), (66, 1), (69, 1), (66, 1), (67, 1), (71, 1), (69, 2),
              (66, 1), (69, 1), (74, 1), (71, 1), (69, 1), (67, 1), (66, 2)]
    bass = [(50, 2), (50, 2), (55, 2), (57, 2), (50, 2), (55, 2), (57, 2), (50, 2)]
    return tune(melody, bass, 0.42, 201, 0.6)


def level_music():
    """The levels: a sneaky tiptoe in A minor, 16 beats."""
    melody = [(69, 0.5), (None, 0.5), (72, 0.5), (None, 0.5), (71, 0.5), (69, 0.5), (68, 1),
              (69, 0.5), (None, 0.5), (76, 0.5), (None, 0.5), (74, 0.5), (72, 0.5), (71, 1),
              (72, 0.5), (None, 0.5), (71, 0.5), (None, 0.5), (69, 0.5), (68, 0.5), (69, 1),
              (64, 0.5), (None, 0.5), (68, 0.5), (None, 0.5), (71, 1), (69, 1)]
    bass = [(45, 1), (52, 1), (45, 1), (52, 1), (45, 1), (52, 1), (44, 1), (52, 1),
            (45, 1), (52, 1), (41, 1), (48, 1), (40, 1), (47, 1), (45, 1), (52, 1)]
    return tune(melody, bass, 0.36, 301, 0.45)


# Clip name -> how it is made. The names are the ones scenes give their audio sources.
CLIPS = {
    "Bell": bell,
    "Footstep": lambda: footstep(1),
    "Ouch": grunt,                       # the king hit (his own source)
    "Scream": shout,                     # the king frightened
    "Laugh": laugh,                      # the king catching the player
    "DeathScream": lambda: scream(330, 23, 0.8),   # the player caught
    "PlayerDying": lambda: scream(260, 24, 1.0),   # the knight's victim
    "Thud": thud,
    "FireTrap": fire,
    "LampCrash": crash,
    "Door": door,
    "Gate": gate,
    "Portal": portal,
    "Keys": keys,
    "Lightning": lightning,
    "Thunder": thunder,
    "KnightAttack": sword,
    "Skeletons": bones,
    "Click": click,
    "Coin": coin,
    "PickUp": pickup,
    "Drop": drop,
    "Complete": complete,
    "Fail": fail,
    "MenuMusic": menu_music,
    "LevelMusic": level_music,
}


def wav_bytes(samples):
    pcm = bytearray()
    for x in samples:
        v = int(round(max(-1.0, min(1.0, x)) * 32767))
        pcm += struct.pack("<h", v)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(pcm), b"WAVE", b"fmt ", 16, 1, 1, RATE,
                         RATE * 2, 2, 16, b"data", len(pcm))
    return header + bytes(pcm)


def main():
    check = "--check" in sys.argv[1:]
    wanted = [a for a in sys.argv[1:] if not a.startswith("--")]
    os.makedirs(AUDIO, exist_ok=True)
    stale = []
    total = 0
    for name, make in CLIPS.items():
        if wanted and name not in wanted:
            continue
        data = wav_bytes(make())
        total += len(data)
        generated_files.update(os.path.join(AUDIO, name + ".wav"), data, check, stale)
    if not check:
        print("%d clips, %d bytes" % (len(CLIPS), total))
    return generated_files.finish(stale, check, "tools/make_sounds.py")


if __name__ == "__main__":
    sys.exit(main())
