"""Whether a TCP port is free for a server to listen on every address, as the live page's
server does (IPv6 and IPv4 together).

  python3 -m headless.ports free PORT   true when nothing holds PORT, not even a
                                        connection's TIME_WAIT (which refuses a listen)
"""

import socket
import sys


def free(port):
    try:
        probe = socket.socket(socket.AF_INET6)
        probe.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        address = "::"
    except OSError:  # a machine without IPv6
        probe = socket.socket(socket.AF_INET)
        address = ""
    with probe:
        # Without SO_REUSEADDR the bind fails on any socket of the port, TIME_WAIT included.
        try:
            probe.bind((address, port))
        except OSError:
            return False
    return True


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "free":
        sys.exit(__doc__)
    sys.exit(0 if free(int(sys.argv[2])) else 1)
