# A speech service that misbehaves: listens on a Unix socket (the first argument) and, to every
# client, does what the second argument names:
#   silent   accepts and never answers
#   flood    sends bytes without end: noise no client can parse
#   endless  sends one line that never ends
#   midline  sends the start of a reply line and closes the connection
import os
import socket
import sys
import threading

PATH, MODE = sys.argv[1], sys.argv[2]
CHUNK = b"x" * 65536


def serve(client):
    try:
        if MODE == "silent":
            while client.recv(4096):
                pass
        elif MODE == "flood":
            noise = os.urandom(1 << 20)
            while True:
                client.sendall(noise)
        elif MODE == "endless":
            client.sendall(b"208-")
            while True:
                client.sendall(CHUNK)
        elif MODE == "midline":
            client.recv(4096)
            client.sendall(b"208-OK CLIENT NA")
    except OSError:
        pass
    finally:
        client.close()


try:
    os.unlink(PATH)
except FileNotFoundError:
    pass
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(PATH)
server.listen(16)
while True:
    conn, _ = server.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
