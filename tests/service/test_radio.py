"""The radio stream: synthesised AAC with ICY titles, paced in real time, and its stall, drop and gone states."""

import http.client
import socket
import threading
import time
import unittest

from standin_fixture import StandinTestCase

PATH = "/radio/stream.aac"


def adts_frames(data):
    """Counts ADTS frames from the start of `data`; stops at the first byte that is not a frame header."""
    count = 0
    position = 0
    while position + 7 <= len(data):
        if data[position] != 0xFF or data[position + 1] & 0xF6 != 0xF0:
            break
        length = ((data[position + 3] & 0x03) << 11) | (data[position + 4] << 3) | (data[position + 5] >> 5)
        if length < 7:
            break
        position += length
        count += 1
    return count


class RadioStream:
    """A listener reading the raw stream; metadata blocks are taken out by the reader itself."""

    def __init__(self, port, metadata=True):
        self.connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        headers = {"Icy-MetaData": "1"} if metadata else {}
        self.connection.request("GET", PATH, headers=headers)
        self.response = self.connection.getresponse()
        self.interval = int(self.response.getheader("icy-metaint", "0"))
        self.audio = bytearray()
        self.titles = []
        self._until_meta = self.interval

    def read_audio(self, count):
        """Reads until `count` more audio bytes came, or the stream ended; the bytes read."""
        wanted = len(self.audio) + count
        while len(self.audio) < wanted:
            step = min(self._until_meta, wanted - len(self.audio)) if self.interval else wanted - len(self.audio)
            piece = self.response.read(step)
            if not piece:
                break
            self.audio += piece
            if self.interval:
                self._until_meta -= len(piece)
                if self._until_meta == 0:
                    size = self.response.read(1)[0] * 16
                    if size:
                        text = self.response.read(size).rstrip(b"\x00").decode("utf-8")
                        self.titles.append(text[len("StreamTitle='"):-2])
                    self._until_meta = self.interval
        return len(self.audio)

    def close(self):
        self.connection.close()


class RadioTest(StandinTestCase):
    def test_the_stream_is_looping_aac_at_32_kbits_with_changing_titles(self):
        started = time.monotonic()
        stream = RadioStream(self.standin.port)
        self.assertEqual(stream.response.status, 200)
        self.assertEqual(stream.response.getheader("Content-Type"), "audio/aac")
        self.assertEqual(stream.interval, 8000)
        stream.read_audio(8000 * 5)  # two seconds at once, then real time
        elapsed = time.monotonic() - started
        stream.close()
        self.assertGreater(adts_frames(bytes(stream.audio)), 100)
        # 40000 bytes at 4000 bytes a second after a two-second head start: about eight seconds.
        self.assertGreater(elapsed, 6.0)
        self.assertEqual(stream.titles[:2], ["Tarvelo FM - La canción de la isla", "Tarvelo FM - El faro que canta"])

    def test_without_the_metadata_header_the_stream_is_plain_audio(self):
        stream = RadioStream(self.standin.port, metadata=False)
        self.assertIsNone(stream.response.getheader("icy-metaint"))
        stream.read_audio(6000)
        stream.close()
        self.assertEqual(stream.titles, [])
        self.assertGreater(adts_frames(bytes(stream.audio)), 20)

    def test_a_stall_holds_the_stream_until_it_plays_again(self):
        stream = RadioStream(self.standin.port)
        stream.read_audio(4000)
        self.assertEqual(self.standin.control("POST", "radio", {"state": "stalled"})[0], 200)
        got = []
        reader = threading.Thread(target=lambda: got.append(stream.read_audio(8000)))
        reader.start()
        reader.join(3.5)
        self.assertTrue(reader.is_alive())  # nothing more while stalled
        self.standin.control("POST", "radio", {"state": "playing"})
        reader.join(10)
        self.assertFalse(reader.is_alive())
        self.assertEqual(got, [12000])
        stream.close()

    def test_a_drop_ends_open_streams_and_gone_answers_404_until_it_plays(self):
        stream = RadioStream(self.standin.port)
        stream.read_audio(2000)
        self.standin.control("POST", "radio", {"state": "dropped"})
        stream.read_audio(100000)  # ends early: the connection closed
        self.assertLess(len(stream.audio), 100000)
        stream.close()
        again = RadioStream(self.standin.port)
        self.assertEqual(again.response.status, 200)
        self.standin.control("POST", "radio", {"state": "gone"})
        again.read_audio(100000)
        again.close()
        status, _, _ = self.standin.request("GET", PATH)
        self.assertEqual(status, 404)
        self.standin.control("POST", "reset")
        self.assertEqual(RadioStream(self.standin.port).response.status, 200)

    def test_a_fault_answers_instead_of_the_stream_and_bad_states_are_refused(self):
        self.standin.control("POST", "fault", {"path": PATH, "status": 404, "body": "gone"})
        self.assertEqual(self.standin.request("GET", PATH)[::2], (404, b"gone"))
        for body in ({}, {"state": 3}, {"state": "loud"}):
            with self.subTest(body=body):
                self.assertEqual(self.standin.control("POST", "radio", body)[0], 400)


if __name__ == "__main__":
    unittest.main()
