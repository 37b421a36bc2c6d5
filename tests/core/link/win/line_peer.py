#!/usr/bin/env python3
"""A scripted far end for the Windows port suite: a pseudo-terminal whose slave path is printed
on the first line; Wine maps it as a COM port. Each request is one line:
  E<text>            answer <text> at once
  B<n1>,<gap>,<n2>,<gap>,...   answer n1 bytes "a", wait gap ms, n2 bytes "b", and so on
  S                  stay silent
Every byte received is appended to the file named by the first argument, so a test can see
what the port sent (repeats of a request)."""
import os
import pty
import select
import sys
import time
import tty

log = sys.argv[1]
master, slave = pty.openpty()
tty.setraw(slave)
print(os.ttyname(slave), flush=True)
pending = b""
while True:
    # A request begins after a silence: what is left of an unframed one is dropped then.
    if not select.select([master], [], [], 0.1)[0]:
        pending = b""
        continue
    try:
        chunk = os.read(master, 4096)
    except OSError:
        time.sleep(0.05)  # no opener at the moment
        continue
    with open(log, "ab") as f:
        f.write(chunk)
    pending += chunk
    while b"\n" in pending:
        line, pending = pending.split(b"\n", 1)
        if line.startswith(b"E"):
            os.write(master, line[1:])
        elif line.startswith(b"B"):
            numbers = [int(x) for x in line[1:].split(b",")]
            for i, n in enumerate(numbers):
                if i % 2:
                    time.sleep(n / 1000.0)
                else:
                    os.write(master, bytes([ord("a") + i // 2]) * n)
