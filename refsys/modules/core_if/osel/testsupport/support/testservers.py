"""Local servers for the URL volume tests: ftp, http or https on a free
loopback port. Prints the port on the first line, then serves ROOT."""
import functools
import http.server
import logging
import ssl
import sys


def ftp(root):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "secret", root, perm="elradfmwMT")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        # A file named "partial..." breaks off after its first half: the
        # client gets fewer bytes than the announced length.
        if not self.path.rsplit("/", 1)[-1].startswith("partial"):
            return super().do_GET()
        stream = self.send_head()
        if stream:
            with stream:
                content = stream.read()
            self.wfile.write(content[:len(content) // 2])
            self.close_connection = True


def web(root, certificate=None, key=None):
    handler = functools.partial(QuietHandler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    if certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    kind, root = sys.argv[1], sys.argv[2]
    if kind == "ftp":
        ftp(root)
    else:
        web(root, *sys.argv[3:5])
