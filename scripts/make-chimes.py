#!/usr/bin/env python3
"""Writes the two chimes of Tarifwacht: sounds/verbunden.wav (rising) and
sounds/getrennt.wav (falling). Standard library only; the output is the same on every run."""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 11025  # samples per second, mono, 16 bit
NOTE_SECONDS = 0.17


def note(frequency):
    """One bell-like note: a sine with a soft attack and an exponential decay."""
    count = int(RATE * NOTE_SECONDS)
    samples = []
    for i in range(count):
        t = i / RATE
        attack = min(1.0, t / 0.005)
        decay = math.exp(-t * 14)
        tone = math.sin(2 * math.pi * frequency * t) + 0.25 * math.sin(4 * math.pi * frequency * t)
        samples.append(0.45 * attack * decay * tone)
    return samples


def write(path, frequencies):
    samples = [s for f in frequencies for s in note(f)]
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in samples))


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    write(folder / "verbunden.wav", [659.25, 880.00])  # E5 then A5: connected
    write(folder / "getrennt.wav", [880.00, 659.25])  # A5 then E5: disconnected


if __name__ == "__main__":
    main()
