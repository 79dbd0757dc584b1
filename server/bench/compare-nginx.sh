#!/usr/bin/env bash
# Runs the load benchmark against the multiplayer server, then the same clients against a
# private nginx (started here on a free loopback port, serving one small file) for comparison.
# Needs nginx installed; usage: compare-nginx.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}
seconds=${2:-60}
command -v nginx >/dev/null || { echo "compare-nginx.sh: nginx is not installed" >&2; exit 1; }
dir=$(mktemp -d /tmp/nginx-bench-XXXXXX)
chmod 755 "$dir"
printf '{"gameReady":true}' >"$dir/small.json"
chmod 644 "$dir/small.json"
port=$(python3 -c "import socket; s=socket.socket(); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])")
cat >"$dir/nginx.conf" <<CONF
worker_processes auto;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 10000000;
  server { listen 127.0.0.1:$port; root $dir; }
}
CONF
nginx -c "$dir/nginx.conf" -p "$dir"
trap 'nginx -c "$dir/nginx.conf" -p "$dir" -s stop 2>/dev/null || true; sleep 1; rm -rf "$dir"' EXIT
"$build/bench/bench_server_load" --clients 200 --seconds "$seconds"
"$build/bench/bench_server_load" --clients 200 --seconds "$seconds" --static "http://127.0.0.1:$port/small.json"
