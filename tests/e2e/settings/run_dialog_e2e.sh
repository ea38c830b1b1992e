#!/bin/sh
# Runs the settings dialog's e2e test binary on its own Xvfb display with the
# simulated meter: run_dialog_e2e.sh WITH_XVFB METER_SIM IMAGE_GEN TEST_BINARY
set -u
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$2" --self-test >/dev/null 2>&1
if [ $? -eq 77 ]; then
  # A skip only where umockdev cannot run and the run says so; anywhere else
  # a suite that skips tests nothing.
  echo "umockdev does not work here"
  [ "${PMX_ALLOW_NO_UMOCKDEV:-0}" = 1 ] && exit 77
  exit 1
fi
"$3" --model 1 --pressure-unit p --rate 0xE000 --auto-logging "$dir/image.bin" >/dev/null || exit 2
"$1" "$2" --image "$dir/image.bin" --clock "2024-05-14 23:59:30" -- "$4"
