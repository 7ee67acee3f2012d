#!/usr/bin/env bash
# A soak of the resident host: the real `tolm '*j'` in a tmux server of its own, over the small
# fixture dictionary. The hosted shell writes OUTPUT_MB (default 100) MB in one-MB pieces with a
# pop-up (Alt+J, a look-up, Esc) after each of POPUPS (default 100) of them and a resize every
# tenth; every piece is compared byte for byte with what reached the terminal (tmux pipe-pane).
# Then PASTE_MB (default 10) MB are pasted into `cat > file` in the hosted shell and compared.
# Usage: scripts/soak.sh [BUILD_DIR]   (default build; tolm and tolmdb are built there if missing)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build}
output_mb=${OUTPUT_MB:-100}
popups=${POPUPS:-100}
paste_mb=${PASTE_MB:-10}
deadline=${DEADLINE:-120}

[ -x "$build/bin/tolm" ] && [ -x "$build/bin/tolmdb" ] ||
  scripts/build.sh "$build" -DTOLM_DEFAULT_DICTIONARY=OFF
tolm=$(realpath "$build/bin/tolm")

work=$(mktemp -d "${TMPDIR:-/tmp}/tolm-soak-XXXXXX")
socket=tolm-soak-$$
tmux() { command tmux -L "$socket" -f /dev/null "$@"; }
finish() {
  tmux kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Keeps what was compared in BUILD_DIR/soak-failure for a look afterwards.
fail() {
  echo "soak: FAILED: $*" >&2
  mkdir -p "$build/soak-failure"
  cp "$work"/captured "$work"/pasted.txt "$build/soak-failure/" 2>/dev/null || true
  tmux capture-pane -p -t main >&2 || true
  exit 1
}

# Waits until the command succeeds, for at most $deadline seconds.
wait_until() {
  local what=$1
  shift
  local end=$((SECONDS + deadline))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}
shows() { tmux capture-pane -p -t main | grep -qF -- "$1"; }

# Whether the bytes of file $1 reached the terminal, as captured in file $2 (the terminal turns
# LF into CR LF on the way out).
reached_byte_for_byte() {
  python3 - "$1" "$2" <<'PY'
import sys
piece, captured = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
sys.exit(0 if piece.replace(b"\n", b"\r\n") in captured else 1)
PY
}

mkdir -p "$work/dict"
"$build/bin/tolmdb" build tests/fixtures/small.src -o "$work/dict/tolm.dat"
# One MB of numbered printable lines, different in every piece.
python3 - "$work" "$output_mb" "$paste_mb" <<'PY'
import sys
work, output_mb, paste_mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def lines(tag, size):
    out, n, length = [], 0, 0
    while length < size:
        line = f"{tag} {n:08d} " + "".join(chr(33 + (n * 7 + i) % 94) for i in range(60)) + "\n"
        out.append(line)
        length += len(line)
        n += 1
    return "".join(out).encode()[:size - 1] + b"\n"
for i in range(output_mb):
    open(f"{work}/piece-{i}", "wb").write(lines(f"piece{i}", 1 << 20))
open(f"{work}/paste.txt", "wb").write(lines("paste", paste_mb << 20))
PY

tmux new-session -d -s main -x 100 -y 30 \
  "cd '$work' && SHELL=/bin/sh PS1='$ ' '$tolm' '*j' C:dict; echo host-ended-\$?; sleep 600"
wait_until "the resident message" shows "TOLM is now resident."

start=$SECONDS
popup_count=0
compared=0
for ((i = 0; i < output_mb; i++)); do
  rm -f "$work/captured"
  tmux pipe-pane -o -t main "cat > '$work/captured'"
  # The mark after the piece is not in the command line as typed.
  tmux send-keys -t main "cat piece-$i; printf 'piece-%s-done\\n' $i" Enter
  wait_until "piece $i" shows "piece-$i-done"
  # tmux writes to the pipe behind the screen: the capture is complete once it has the mark.
  wait_until "the capture of piece $i" grep -qF "piece-$i-done" "$work/captured"
  tmux pipe-pane -t main
  if ! reached_byte_for_byte "$work/piece-$i" "$work/captured"; then
    mkdir -p "$build/soak-failure" && cp "$work/piece-$i" "$build/soak-failure/" || true
    fail "piece $i did not reach the terminal byte for byte"
  fi
  compared=$((compared + 1))
  if [ "$popup_count" -lt "$popups" ]; then
    tmux send-keys -t main M-j
    wait_until "pop-up $popup_count" shows "**  TOLM  5.0  **"
    tmux send-keys -t main w a l k i n Enter
    wait_until "the look-up in pop-up $popup_count" shows "to go on foot"
    tmux send-keys -t main Escape
    wait_until "the shell back after pop-up $popup_count" bash -c \
      "! tmux -L '$socket' -f /dev/null capture-pane -p -t main | grep -qF 'EXIT TOLM'"
    popup_count=$((popup_count + 1))
  fi
  if [ $((i % 10)) -eq 9 ]; then
    tmux resize-window -t main -x $((80 + i % 40)) -y $((25 + i % 15))
  fi
done
echo "soak: $compared MB of shell output compared byte for byte, $popup_count pop-ups," \
  "$((output_mb / 10)) resizes, in $((SECONDS - start)) s"

start=$SECONDS
tmux send-keys -t main "clear; cat > pasted.txt" Enter
tmux load-buffer "$work/paste.txt"
tmux paste-buffer -t main
size=$(stat -c %s "$work/paste.txt")
wait_until "the paste" bash -c "[ \$(stat -c %s '$work/pasted.txt' 2>/dev/null || echo 0) -ge $size ]"
tmux send-keys -t main C-d
cmp "$work/paste.txt" "$work/pasted.txt" || fail "the paste arrived changed"
echo "soak: $paste_mb MB pasted and compared byte for byte in $((SECONDS - start)) s"

tmux send-keys -t main "exit 5" Enter
wait_until "the host to end" shows "host-ended-5"
echo "soak: passed"
