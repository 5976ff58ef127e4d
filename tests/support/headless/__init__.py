"""What the scripts that drive the real program in real time share, beside the shell
library headless-session.sh: the serial line's recorder and its reader, where the
controls are clicked, the round the display line must show, and the check of it.

The shell library puts this folder on PYTHONPATH for the helpers it runs; the
benchmarks import it the same way.
"""
