#!/bin/bash
# Renders every scenario of a corpus with two builds of brindle-cli and compares the PNGs, map
# pictures and previews: byte for byte, and where the bytes differ pixel for pixel (ImageMagick's
# compare), since a change of the PNG writer alone changes the bytes and not the pixels. A change
# of the renderer keeps this at zero differing pixels unless it is meant to change the pictures.
# Usage: compare_renders.sh OLD_CLI NEW_CLI [CORPUS_DIR]
set -u
old=$1; new=$2
corpus=${3:-$(dirname "$0")/../../../shared/corpus/ra1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=0; differ=0; failed=0; bytesOnly=0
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
      pixels=$(compare -metric AE "$work/old.png" "$work/new.png" null: 2>&1)
      if [ "$pixels" = 0 ]; then
        bytesOnly=$((bytesOnly + 1))
      else
        echo "pictures differ ($pixels pixels): $kind of $scenario"; differ=$((differ + 1))
      fi
    fi
    rm -f "$work/old.png" "$work/new.png"
  done
done
echo "$files scenarios, map and preview each: $differ pictures differ in pixels," \
  "$bytesOnly in bytes only, $failed exit codes differ"
[ $differ -eq 0 ] && [ $failed -eq 0 ]
