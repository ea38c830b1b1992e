#!/usr/bin/env bash
# Installs the build tree BUILD into a temporary DESTDIR with prefix /usr and
# checks what a desktop and a package need: programs, desktop entry, icons,
# AppStream metainfo, MIME type, man pages, udev rule, README; each file
# through its validator. Ends with "N passed, N failed".
set -uo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
passed=0 failed=0
check() { # check NAME COMMAND...: one line per check
  local name=$1
  shift
  local out
  if out=$("$@" 2>&1); then
    passed=$((passed + 1))
    echo "ok: $name"
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
    printf '%s\n' "$out" | sed 's/^/    /'
  fi
}
exists() { for f in "$@"; do [ -e "$f" ] || { echo "missing: ${f#"$root"}"; return 1; }; done; }

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null || { echo "cmake --install failed"; exit 1; }
u=$root/usr
app=hr.pelk.pmxflow

check "programs in bin/" exists "$u/bin/pmxflow" "$u/bin/pmxflow-cli" "$u/bin/pmx-meter-sim" "$u/bin/pmx-image-gen"
check "the drawing half of pmxflow-cli in libexec/" exists "$u/libexec/pmxflow/pmxflow-cli-gui"
check "desktop entry valid" desktop-file-validate "$u/share/applications/$app.desktop"
check "desktop entry opens workspaces" grep -qx 'Exec=pmxflow %f' "$u/share/applications/$app.desktop"
check "desktop entry names the MIME type" grep -qx 'MimeType=application/x-pmxflow-workspace;' \
  "$u/share/applications/$app.desktop"
check "metainfo valid" appstreamcli validate --no-net "$u/share/metainfo/$app.metainfo.xml"
check "metainfo has a screenshot" grep -q '<screenshot type="default">' "$u/share/metainfo/$app.metainfo.xml"
check "Croatian stock texts" exists "$u/share/locale/hr/LC_MESSAGES/pmxflow-wx.mo"
check "icons: SVG and PNGs" exists "$u/share/icons/hicolor/scalable/apps/pmxflow.svg" \
  "$u/share/icons/hicolor/"{16x16,32x32,48x48,64x64,128x128,256x256}/apps/pmxflow.png
pngs_sized() {
  for s in 16 32 48 64 128 256; do
    file "$u/share/icons/hicolor/${s}x${s}/apps/pmxflow.png" | grep -q "PNG image data, $s x $s" || return 1
  done
}
check "PNG icons have their sizes" pngs_sized
mime_glob() { # the MIME database built from the installed package file maps *.vqd
  cp -r "$u/share/mime" "$root/mime"
  update-mime-database "$root/mime" && grep -qx 'application/x-pmxflow-workspace:\*\.vqd' "$root/mime/globs"
}
check "MIME type for *.vqd" mime_glob
man_pages() {
  for page in pmxflow pmxflow-cli; do
    local f="$u/share/man/man1/$page.1.gz"
    [ -f "$f" ] || { echo "missing $page.1.gz"; return 1; }
    local warnings
    warnings=$(zcat "$f" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || { echo "$page: $warnings"; return 1; }
  done
}
check "man pages (section 1) format without warnings" man_pages
check "udev rule" grep -q 'idVendor}=="04d8"' "$u/lib/udev/rules.d/60-aquivector.rules"
check "README in share/doc" exists "$u/share/doc/pmxflow/README.md"
check "installed pmxflow-cli --help lists render" sh -c "'$u/bin/pmxflow-cli' --help | grep -q '^  render '"
no_gui() { # list, export-csv, convert start without the GUI toolkit
  ! LD_TRACE_LOADED_OBJECTS=1 "$u/bin/pmxflow-cli" list x.vqd | grep -e libwx_gtk -e libgtk
}
check "pmxflow-cli loads no GUI toolkit" no_gui

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
