#!/usr/bin/env bash
# The headless executable and the window's: `hunt run` and `hunt bot` load none of the window's
# libraries, `hunt play` hands its words and its exit code over to hunt-play beside it, and says so
# plainly where there is none.   usage: window_executable_test.sh HUNT [HUNT_PLAY]
set -u
hunt=$1
play=${2:-}
fail() { echo "FAIL: $*" >&2; exit 1; }

libs=$(ldd "$hunt") || fail "ldd $hunt"
if grep -Ei 'sdl|libgl|libegl|libopengl|libx11|libxcb|libxext|libasound|libpulse|libpipewire|libwayland|libdrm|libimgui|libstb' <<<"$libs"; then
  fail "the headless executable loads a window, GL or audio library"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$hunt" "$work/hunt"
out=$("$work/hunt" play --build main 2>&1); code=$?
[ $code -eq 2 ] || fail "hunt play without hunt-play exits $code, not 2"
grep -q "the desktop window is not part of this build" <<<"$out" || fail "hunt play without hunt-play says: $out"

if [ -n "$play" ]; then
  out=$("$hunt" play --no-such-option 2>&1); code=$?
  [ $code -eq 2 ] || fail "hunt play with a bad option exits $code, not 2"
  grep -q "usage: hunt play" <<<"$out" || fail "hunt play with a bad option does not reach the window: $out"
  out=$(DISPLAY= WAYLAND_DISPLAY= "$hunt" play --build main --prefs "$work/prefs.json" 2>&1); code=$?
  [ $code -eq 3 ] || fail "hunt play without a display exits $code, not 3: $out"
fi
echo "ok"
