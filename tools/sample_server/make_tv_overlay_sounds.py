#!/usr/bin/env python3
"""Writes the sample server's TV overlay sounds: a short chime per punch phrase and the
process sound, as Ogg FLAC (mono, 16 bit, 22 050 Hz), so that any GStreamer with the base
and good plugins plays them. Run from the repository root; the files are committed.

    python3 tools/sample_server/make_tv_overlay_sounds.py
"""
import math
import os
import struct
import zlib

RATE = 22050
BLOCK = 4096
OUT = os.path.join("tools", "sample_server", "data", "assets", "sounds")

# Notes (Hz, seconds) of each chime: rising for a clock-in, falling for a clock-out.
CLIPS = {
    "tv_overlays/voice-ontime.ogg": [(659.3, 0.16), (784.0, 0.16), (1046.5, 0.34)],
    "tv_overlays/voice-early.ogg": [(784.0, 0.14), (1046.5, 0.14), (1318.5, 0.32)],
    "tv_overlays/voice-interval_return.ogg": [(587.3, 0.18), (880.0, 0.34)],
    "tv_overlays/voice-out_normal.ogg": [(1046.5, 0.16), (784.0, 0.16), (659.3, 0.34)],
    "tv_overlays/voice-out_overtime.ogg": [(1046.5, 0.14), (880.0, 0.14), (784.0, 0.14),
                                           (523.3, 0.36)],
    "process.ogg": [(1318.5, 0.08), (1760.0, 0.18)],
}


def samples(notes):
    out = []
    for freq, seconds in notes:
        count = int(RATE * seconds)
        for i in range(count):
            t = i / RATE
            envelope = min(1.0, i / (0.01 * RATE)) * math.exp(-4.0 * t / seconds)
            value = 0.45 * envelope * (math.sin(2 * math.pi * freq * t) +
                                       0.25 * math.sin(4 * math.pi * freq * t))
            out.append(max(-32768, min(32767, int(value * 32767))))
    out.extend([0] * int(RATE * 0.05))
    return out


class Bits:
    def __init__(self):
        self.value = 0
        self.count = 0
        self.data = bytearray()

    def put(self, value, bits):
        for shift in range(bits - 1, -1, -1):
            self.value = (self.value << 1) | ((value >> shift) & 1)
            self.count += 1
            if self.count == 8:
                self.data.append(self.value)
                self.value = 0
                self.count = 0

    def align(self):
        while self.count:
            self.put(0, 1)


def crc8(data):
    crc = 0
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = ((crc << 1) ^ 0x07) & 0xFF if crc & 0x80 else (crc << 1) & 0xFF
    return crc


def crc16(data):
    crc = 0
    for byte in data:
        crc ^= byte << 8
        for _ in range(8):
            crc = ((crc << 1) ^ 0x8005) & 0xFFFF if crc & 0x8000 else (crc << 1) & 0xFFFF
    return crc


def utf8_number(n):
    if n < 0x80:
        return bytes([n])
    if n < 0x800:
        return bytes([0xC0 | (n >> 6), 0x80 | (n & 0x3F)])
    return bytes([0xE0 | (n >> 12), 0x80 | ((n >> 6) & 0x3F), 0x80 | (n & 0x3F)])


def flac_frame(number, block):
    head = Bits()
    head.put(0x3FFE, 14)  # sync
    head.put(0, 1)
    head.put(0, 1)  # fixed block size
    head.put(7, 4)  # block size: 16 bits follow (minus one)
    head.put(0, 4)  # sample rate from STREAMINFO
    head.put(0, 4)  # one channel
    head.put(4, 3)  # 16 bits per sample
    head.put(0, 1)
    data = bytearray(head.data) + utf8_number(number) + struct.pack(">H", len(block) - 1)
    data.append(crc8(data))
    body = Bits()
    body.put(0, 1)
    body.put(1, 6)  # verbatim subframe
    body.put(0, 1)
    for sample in block:
        body.put(sample & 0xFFFF, 16)
    body.align()
    data += body.data
    return bytes(data + struct.pack(">H", crc16(data)))


def streaminfo(total):
    bits = Bits()
    bits.put(BLOCK, 16)
    bits.put(BLOCK, 16)
    bits.put(0, 24)
    bits.put(0, 24)
    bits.put(RATE, 20)
    bits.put(0, 3)  # channels - 1
    bits.put(15, 5)  # bits per sample - 1
    bits.put(total, 36)
    return bytes(bits.data) + bytes(16)  # MD5 unknown


def ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else \
                (crc << 1) & 0xFFFFFFFF
    return crc


def ogg_page(packet, sequence, granule, flags):
    segments = []
    rest = len(packet)
    while rest >= 255:
        segments.append(255)
        rest -= 255
    segments.append(rest)
    header = struct.pack("<4sBBqIIIB", b"OggS", 0, flags, granule, 0x7B5E1, sequence, 0,
                         len(segments)) + bytes(segments)
    page = bytearray(header + packet)
    struct.pack_into("<I", page, 22, ogg_crc(page))
    return bytes(page)


def ogg_flac(pcm):
    info = b"\x00" + struct.pack(">I", 34)[1:] + streaminfo(len(pcm))
    first = b"\x7fFLAC\x01\x00" + struct.pack(">H", 1) + b"fLaC" + info
    vendor = b"brisel sample"
    comment = struct.pack("<I", len(vendor)) + vendor + struct.pack("<I", 0)
    comment_block = bytes([0x84]) + struct.pack(">I", len(comment))[1:] + comment
    pages = [ogg_page(first, 0, 0, 0x02), ogg_page(comment_block, 1, 0, 0)]
    blocks = [pcm[i:i + BLOCK] for i in range(0, len(pcm), BLOCK)]
    done = 0
    for number, block in enumerate(blocks):
        done += len(block)
        last = number == len(blocks) - 1
        pages.append(ogg_page(flac_frame(number, block), number + 2, done, 0x04 if last else 0))
    return b"".join(pages)


def main():
    for name, notes in CLIPS.items():
        path = os.path.join(OUT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(ogg_flac(samples(notes)))
        print(path, os.path.getsize(path))


if __name__ == "__main__":
    main()
