#!/usr/bin/python3
"""Holds connections to a kovhub open: LOGGED_IN nodes that log in (the
server is run with accounting off) and then stay idle, and SILENT sockets
that connect and never send a byte. Connects in waves so the listen queue is
never overflows. Prints "held N logged in in S s, M silent" once all are
up, then waits until its standard input ends or it is signalled.

usage: hold_connections.py PORT LOGGED_IN SILENT
"""
import socket
import struct
import sys
import time

LOGIN_FRAME_SIZE = 90
LOGIN_ACCEPTED = 0x200101E9
WAVE = 500


def login_frame():
    frame = bytearray(LOGIN_FRAME_SIZE)
    struct.pack_into("<III", frame, 0, LOGIN_FRAME_SIZE, 0, 0)
    frame[49:49 + 5] = b"IDLE\0"
    return bytes(frame)


def connect_wave(port, count):
    sockets = []
    for _ in range(count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.connect(("127.0.0.1", port))
        sockets.append(s)
    return sockets


def log_in(sockets):
    frame = login_frame()
    for s in sockets:
        s.sendall(frame)
    for s in sockets:
        reply = b""
        while len(reply) < 20:
            part = s.recv(20 - len(reply))
            if not part:
                raise SystemExit("the server closed a connection during its login")
            reply += part
        status = struct.unpack_from("<I", reply, 12)[0]
        if status != LOGIN_ACCEPTED:
            raise SystemExit(f"login refused: {status:08X}")


def main():
    port, logged_in, silent = (int(a) for a in sys.argv[1:4])
    held = []
    start = time.monotonic()
    while len(held) < logged_in:
        wave = connect_wave(port, min(WAVE, logged_in - len(held)))
        log_in(wave)
        held += wave
    seconds = time.monotonic() - start
    held += connect_wave(port, silent)
    print(f"held {logged_in} logged in in {seconds:.1f} s, {silent} silent", flush=True)
    sys.stdin.read()
    for s in held:
        s.close()


if __name__ == "__main__":
    main()
