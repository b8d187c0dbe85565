#!/usr/bin/env python3
"""Serves the built page: serve.py DIR [--port N] [--lan]. Prints the address to open."""
import argparse
import functools
import http.server
import socket
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly while it downloads only when it comes as application/wasm.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json', '.data': 'application/octet-stream'}

    def end_headers(self):
        # A new build shows on the next load; the service worker keeps the offline copy.
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):
        pass


def lan_address():
    """The address other machines on the local network reach this one by."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(('10.255.255.255', 1))  # no packet is sent: this only picks the route
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('dir')
    parser.add_argument('--port', type=int, default=8080)
    parser.add_argument('--lan', action='store_true', help='serve on the local network too')
    args = parser.parse_args()
    host = '0.0.0.0' if args.lan else '127.0.0.1'
    handler = functools.partial(Handler, directory=args.dir)
    try:
        server = http.server.ThreadingHTTPServer((host, args.port), handler)
    except OSError as e:
        sys.exit(f'swarmclimb: cannot serve on port {args.port}: {e.strerror} (choose another with --port N)')
    port = server.server_address[1]
    print(f'swarmclimb: playing at http://127.0.0.1:{port}/', flush=True)
    if args.lan:
        address = lan_address()
        if address:
            print(f'swarmclimb: on the local network at http://{address}:{port}/', flush=True)
        print('swarmclimb: (a phone over plain http plays, but installs and plays offline only from 127.0.0.1 or https)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
