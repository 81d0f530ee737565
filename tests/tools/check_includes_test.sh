#!/usr/bin/env bash
# scripts/check-includes on a copy of src/: the tree as it is passes, and each planted include
# that breaks a layer (upwards between game folders, the engine into the game, the game into a
# front end, a folder with no layer) fails with the offending file named.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
# case NAME EXPECTED(pass|fail) WANTED_TEXT SETUP...: runs SETUP in a fresh copy, then the check.
case_() {
  local name="$1" expected="$2" wanted="$3"
  shift 3
  rm -rf "$work/tree" && mkdir -p "$work/tree/scripts"
  cp "$root/scripts/check-includes" "$work/tree/scripts/" && cp -r "$root/src" "$work/tree/src"
  (cd "$work/tree" && eval "$*")
  local out rc
  out="$(bash "$work/tree/scripts/check-includes" 2>&1)"
  rc=$?
  local ok=true
  [[ "$expected" == pass && $rc -ne 0 ]] && ok=false
  [[ "$expected" == fail && $rc -eq 0 ]] && ok=false
  [[ -n "$wanted" && "$out" != *"$wanted"* ]] && ok=false
  if $ok; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name (wanted $expected with \"$wanted\", exit $rc):"
    echo "$out"
  fi
}

plant() { printf '#include "%s"\n' "$2" >>"$1"; }

case_ "the tree as it is" pass "" true
case_ "a folder includes one below it" pass "" plant src/ui/UIHUD.cpp units/Unit.h
case_ "core includes the interface" fail 'src/core/Buff.h:' plant src/core/Buff.h ui/UIHUD.h
case_ "units include waves" fail '"waves/SpawnManager.h" from src/waves' plant src/units/Unit.cpp waves/SpawnManager.h
case_ "units include paths, which include units" fail 'src/units includes "paths/PathTD.h" from src/paths' plant src/units/Unit.cpp paths/PathTD.h
case_ "presentation includes the composition root" fail 'src/presentation/AudioManager.cpp:' plant src/presentation/AudioManager.cpp game/GameComponents.h
case_ "the engine includes the game" fail 'src/platform/Engine.cpp:' plant src/platform/Engine.cpp core/Vessar.h
case_ "the game includes a front end" fail 'src/ui/UIHUD.cpp:' plant src/ui/UIHUD.cpp frontend/Renderer.h
case_ "a new folder without a layer" fail 'src/extras: a game folder with no place' 'mkdir -p src/extras && plant src/extras/Extra.cpp core/Vessar.h'

echo "check-includes: $passed passed, $failed failed"
((failed == 0))
