#!/usr/bin/env bash
# Installs what is missing, builds, starts the local multiplayer server and then the game in a
# window; the server stops when the game ends.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
BUILD_DIR="${BUILD_DIR:-$root/build}" "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}

# The game's default server address is 127.0.0.1:8650 (GAME_MULTIPLAYER_HOST); one already
# answering there is used as it is.
server_pid=
if ! (exec 3<>/dev/tcp/127.0.0.1/8650) 2>/dev/null; then
  data="${XDG_DATA_HOME:-$HOME/.local/share}/picture-sayings"
  mkdir -p "$data"
  "$build/bin/multiplayer-server" --port 8650 --db "sqlite:$data/multiplayer.db" >"$data/server.log" 2>&1 &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT
fi
"$build/bin/picture-sayings" "$@"
