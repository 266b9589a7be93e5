"""Runs a command with its standard output on a pipe whose reader has already gone (as after
`| head -c1` has read its byte), SIGPIPE at its default action as a shell leaves it. Exits with
the command's status, or 128 + N when signal N ended it, as a shell reports it.

    python3 reader_gone.py COMMAND [ARGUMENT...]
"""
import os
import subprocess
import sys

read_end, write_end = os.pipe()
os.close(read_end)
# restore_signals (the default) gives the command SIGPIPE at its default action.
status = subprocess.call(sys.argv[1:], stdout=write_end, restore_signals=True)
sys.exit(128 - status if status < 0 else status)
