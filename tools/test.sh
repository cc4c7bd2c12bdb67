#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer
# and UndefinedBehaviorSanitizer, simulated device) and runs every test,
# each benchmark once at a small size among them.
# The test configuration is unoptimised, so a program that links only
# because the optimiser dropped a call fails here; line tables (-g1) are
# enough for file and line in the sanitizers' reports. The tests are also
# built optimised without sanitizers (not run), so they link there too.
# The tests run last, so their summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs="$(nproc)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DVEXO_BUILD_TESTS=ON -DVEXO_SANITIZE=ON
cmake --build build/test -j"$jobs"
cmake -S . -B build/release-tests -DCMAKE_BUILD_TYPE=Release -DVEXO_BUILD_TESTS=ON
cmake --build build/release-tests -j"$jobs"
cd build/test
ctest --output-on-failure -j"$jobs" "$@"
