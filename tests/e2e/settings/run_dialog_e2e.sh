#!/bin/sh
# Runs the settings dialog's e2e test binary on its own Xvfb display with the
# simulated meter: run_dialog_e2e.sh WITH_XVFB METER_SIM IMAGE_GEN TEST_BINARY
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$2" --self-test >/dev/null 2>&1
[ $? -eq 77 ] && { echo "umockdev does not work here"; exit 77; }
"$3" --model 1 --pressure-unit p --rate 0xE000 --auto-logging "$dir/image.bin" >/dev/null || exit 2
"$1" "$2" --image "$dir/image.bin" --clock "2024-05-14 23:59:30" -- "$4"
