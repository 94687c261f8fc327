#!/usr/bin/env bash
# install_check.sh CHECK ROOT APP_ID "SIZES" [BUILD_DIR | SOURCE_ASSETS]
# Checks of the installed game; "stage" installs the build into ROOT/stage and moves it to
# ROOT/moved, which every other check reads. Exit 77 means the check's tool is not installed.
set -euo pipefail
check="$1" root="$2" id="$3" sizes="$4" extra="${5:-}"
prefix="$root/moved"

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed"; exit 77; }; }

# Width and height from a PNG's header chunk.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }

case "$check" in
stage)
  rm -rf "$root"
  "${CMAKE:-cmake}" --install "$extra" --prefix "$root/stage" >/dev/null
  mv "$root/stage" "$prefix"
  ;;

tree)
  expected=(
    bin/hemloft
    share/hemloft/catalogue/levels.json
    share/hemloft/catalogue/default_rack.json
    "share/applications/$id.desktop"
    "share/metainfo/$id.metainfo.xml"
    share/man/man6/hemloft.6
  )
  for size in $sizes; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
  for f in "${expected[@]}"; do [[ -f "$prefix/$f" ]] || fail "$f is not installed"; done
  [[ -x "$prefix/bin/hemloft" ]] || fail "bin/hemloft is not executable"
  # Nothing else: no libraries, headers, test programs or build-time tools.
  extra_files="$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort |
                 comm -23 - <(printf '%s\n' "${expected[@]}" | sort))"
  [[ -z "$extra_files" ]] || fail "unexpected installed files: $extra_files"
  for size in $sizes; do
    got="$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")"
    [[ "$got" == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $got"
  done
  # No run-time search path into the build tree.
  if command -v readelf >/dev/null && readelf -d "$prefix/bin/hemloft" | grep -qE 'RPATH|RUNPATH'; then
    fail "bin/hemloft carries a library search path: $(readelf -d "$prefix/bin/hemloft" | grep -E 'RPATH|RUNPATH')"
  fi
  grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the menu entry names another icon"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo launches another entry"
  # The manual documents exactly the flags --help prints.
  help_flags="$("$prefix/bin/hemloft" --help | grep -oE '^  --[a-z-]+' | sed 's/^ *//' | sort)"
  man_flags="$(grep -E '^\\fB\\-' "$prefix/share/man/man6/hemloft.6" |
               sed 's/^\\fB//; s/\\fR.*//; s/\\-/-/g' | sort)"
  [[ -n "$help_flags" && "$help_flags" == "$man_flags" ]] ||
    fail "--help and the manual disagree: $(diff <(echo "$help_flags") <(echo "$man_flags") || true)"
  ;;

desktop_entry)
  need desktop-file-validate
  # Its hints and warnings count too: menus differ in what they forgive.
  out="$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1)" || fail "$out"
  [[ -z "$out" ]] || fail "$out"
  ;;

metainfo)
  need appstreamcli
  # --no-net: the screenshot and home page addresses are not fetched.
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
  ;;

manual)
  need groff
  warnings="$(groff -man -Tutf8 -ww -z "$prefix/share/man/man6/hemloft.6" 2>&1)"
  [[ -z "$warnings" ]] || fail "groff warns about the manual: $warnings"
  ;;

runs)
  source_assets="$extra"
  work="$root/run"
  rm -rf "$work" && mkdir -p "$work"
  cd "$work"
  # Started by its moved path, as a menu would.
  log="$("$prefix/bin/hemloft" --headless --frames 30 --screenshot shot.png --data-dir "$work/data" 2>&1)" ||
    fail "the installed game did not run: $log"
  grep -qxF "Data files from $prefix/share/hemloft" <<<"$log" ||
    fail "the installed game did not read its own data files: $log"
  [[ "$(png_size shot.png)" == "540x960" ]] || fail "no 540x960 screenshot: $(png_size shot.png)"

  # With its own catalogue broken, the installed game reports that file rather than reading
  # the source tree's: it never reaches back into the tree it was built from.
  [[ -f "$source_assets/catalogue/levels.json" ]] || fail "no source catalogue at $source_assets"
  broken="$root/broken"
  rm -rf "$broken"
  cp -al "$prefix" "$broken"
  rm "$broken/share/hemloft/catalogue/levels.json"
  echo '{"levels": [' >"$broken/share/hemloft/catalogue/levels.json"
  if log="$("$broken/bin/hemloft" --headless --frames 2 --data-dir "$work/data" 2>&1)"; then
    fail "the game ran on a broken catalogue: $log"
  fi
  grep -qF "$broken/share/hemloft/catalogue/levels.json" <<<"$log" ||
    fail "the error does not name the installed catalogue: $log"
  rm -rf "$broken"
  ;;

*)
  fail "unknown check '$check'"
  ;;
esac
