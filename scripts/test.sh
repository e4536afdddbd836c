#!/usr/bin/env bash
# Builds everything and runs every test: the source format check, native unit tests, the exe's import
# check, the fuzz targets of the two settings readers, and the end-to-end tests of the real exe under
# Wine in a virtual desktop and on a two-monitor X desktop (Xorg's dummy driver, as root).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bash "$root/scripts/deps.sh"
bash "$root/scripts/build.sh" all

status=0
echo "== Source format (.clang-format)"
mapfile -t sources < <(git -C "$root" ls-files '*.cpp' '*.h')
(cd "$root" && clang-format --dry-run -Werror "${sources[@]}") && echo "${#sources[@]} files formatted" || status=1
echo "== Native unit tests"
ctest --test-dir "$root/build/native" --output-on-failure || status=1
echo "== Exe checks"
ctest --test-dir "$root/build/win" --output-on-failure || status=1
echo "== Fuzzing the settings readers (30 s)"
bash "$root/scripts/fuzz.sh" || status=1
echo "== End-to-end tests under Wine"
E2E_BIN="$root/build/win/e2e" \
    bash "$root/tests/e2e/run-e2e.sh" "$root/build/win/dist" || status=1
exit $status
