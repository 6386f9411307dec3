#!/usr/bin/env bash
# Builds the server library's libFuzzer target with clang in its own folder (build-fuzz) and
# runs it over the checked-in dictionary. Any finding (crash, sanitizer report, leak, input
# slower than the timeout) ends the run with a failure; the input is kept in build-fuzz/findings.
# Usage: scripts/fuzz.sh [seconds]   (60 when omitted)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/install-deps.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVEXO_BUILD_FUZZ=ON -DVEXO_BUILD_TESTS=OFF -DVEXO_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target udf_fuzz
corpus=build-fuzz/corpus
findings=build-fuzz/findings
mkdir -p "$corpus" "$findings"
if ! build-fuzz/udf/fuzz/udf_fuzz -dict=udf/fuzz/udf.dict -max_total_time="$seconds" -timeout=5 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus"; then
  echo "The fuzzer found a fault in VexoUdf; the input is in $findings:" >&2
  ls -l "$findings" >&2
  exit 1
fi
