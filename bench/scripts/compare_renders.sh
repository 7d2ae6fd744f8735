#!/bin/bash
# Renders every scenario of a corpus with two builds of brindle-cli and compares the PNGs byte
# for byte, map pictures and previews. A change of the writer or the renderer keeps this at
# zero differences unless it is meant to change the pictures.
# Usage: compare_renders.sh OLD_CLI NEW_CLI [CORPUS_DIR]
set -u
old=$1; new=$2
corpus=${3:-$(dirname "$0")/../../../shared/corpus/ra1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=0; differ=0; failed=0
for scenario in "$corpus"/*; do
  [ -f "$scenario" ] || continue
  files=$((files + 1))
  for kind in map preview; do
    extra=(); [ $kind = preview ] && extra=(--preview)
    QT_QPA_PLATFORM=offscreen "$old" render "$scenario" "${extra[@]}" -o "$work/old.png" 2>/dev/null
    a=$?
    QT_QPA_PLATFORM=offscreen "$new" render "$scenario" "${extra[@]}" -o "$work/new.png" 2>/dev/null
    b=$?
    if [ $a -ne $b ]; then
      echo "exit codes differ ($a, $b): $kind of $scenario"; failed=$((failed + 1))
    elif [ $a -eq 0 ] && ! cmp -s "$work/old.png" "$work/new.png"; then
      echo "pictures differ: $kind of $scenario"; differ=$((differ + 1))
    fi
    rm -f "$work/old.png" "$work/new.png"
  done
done
echo "$files scenarios, map and preview each: $differ pictures differ, $failed exit codes differ"
[ $differ -eq 0 ] && [ $failed -eq 0 ]
