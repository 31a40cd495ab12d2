#!/usr/bin/env bash
# ./sniper.sh play [game options]   install what is missing, build, start the game
# ./sniper.sh test                  install what is missing, check the formatting, build
#                                   (warnings are errors), run every test: normally, then
#                                   under the sanitizers (build-asan/), then a short run
#                                   of every fuzzer (build-fuzz/)
#   SNIPER_TEST_PASSES="format normal asan fuzz" picks passes; FUZZ_SECONDS (default 20) a fuzzer
# ./sniper.sh bench                 build, run the benchmark suite, print the table
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/scripts/setup.sh"

cmd="${1:-play}"; shift || true
case "$cmd" in
  play)
    install_packages
    build "$here/build"
    exec "$here/build/sniper" "$@"
    ;;
  test)
    install_packages
    passes="${SNIPER_TEST_PASSES:-format normal asan fuzz}"
    failed=()
    if [[ " $passes " == *" format "* ]]; then
      echo "== the sources as .clang-format says"
      "$here/scripts/check-format.sh" || failed+=(format)
    fi
    if [[ " $passes " == *" normal "* ]]; then
      build "$here/build" -DSNIPER_WERROR=ON
      (cd "$here/build" && ctest --output-on-failure --parallel "$(nproc)" "$@") || failed+=(normal)
    fi
    if [[ " $passes " == *" asan "* ]]; then
      echo "== the same tests under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer (build-asan/)"
      build "$here/build-asan" -DSNIPER_SANITIZE=ON -DSNIPER_BENCH=OFF -DSNIPER_WERROR=ON
      # The window tests run under both sanitizers too, but with the leak check
      # off: Mesa's and SDL's video drivers leak from modules they unload at
      # exit, which no suppression can name.
      (cd "$here/build-asan" && sanitizer_env &&
        ctest --output-on-failure --parallel "$(nproc)" --timeout 1500 -E '^window/' "$@") || failed+=(asan)
      echo "== window tests under the sanitizers, leak check off (driver leaks)"
      # Side by side as in the normal pass: each has a display of its own.
      (cd "$here/build-asan" && sanitizer_env && ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" &&
        ctest --output-on-failure --parallel "$(nproc)" --timeout 1500 -R '^window/' "$@") || failed+=(asan-window)
    fi
    if [[ " $passes " == *" fuzz "* ]]; then
      echo "== a short run of every fuzzer (build-fuzz/)"
      "$here/fuzz/run.sh" "${FUZZ_SECONDS:-20}" || failed+=(fuzz)
    fi
    if [ ${#failed[@]} -gt 0 ]; then
      echo "sniper.sh test: FAILED: ${failed[*]}" >&2
      exit 1
    fi
    echo "sniper.sh test: every pass went through ($passes)"
    ;;
  bench)
    install_packages
    build "$here/build"
    exec "$here/bench/run.sh" "$here/build" "$@"
    ;;
  *)
    echo "usage: ./sniper.sh play [options] | ./sniper.sh test | ./sniper.sh bench" >&2
    exit 2
    ;;
esac
