#!/bin/sh
# Fuzzes the e-invoice reading package (XML tree, CII and UBL mappings) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer. Not part of CI; needs Debian's clang.
#
#   scripts/fuzz.sh [seconds]     build into build-fuzz/ and run (default 3600 seconds)
#
# The corpus grows in build-fuzz/corpus, seeded with the EN 16931 examples; crashes land in
# build-fuzz/crashes. The run's last lines name its executions.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-fuzz"
seconds=${1:-3600}
mkdir -p "$out/corpus" "$out/crashes"

qt_flags=$(pkg-config --cflags Qt6Core)
qt_libs=$(pkg-config --libs Qt6Core)
clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" $qt_flags \
  "$root"/src/einvoice_reading/*.cpp "$root/tests/einvoice_reading/fuzz/EInvoiceReadingFuzzer.cpp" \
  $qt_libs -o "$out/einvoice_reading_fuzzer"

if [ -z "$(ls -A "$out/corpus")" ]; then
  cp "$root"/tests/einvoice/fixtures/en16931/cii/*.xml "$root"/tests/einvoice/fixtures/en16931/ubl/*.xml "$out/corpus/"
fi
# Element names of both syntaxes as a dictionary, so mutations build plausible documents.
grep -ohE '<[a-zA-Z]+:[A-Za-z]+' "$root"/tests/einvoice/fixtures/en16931/cii/*.xml "$root"/tests/einvoice/fixtures/en16931/ubl/*.xml \
  | sed 's/^<[a-zA-Z]*://' | sort -u | sed 's/.*/"&"/' > "$out/names.dict"

cd "$out"
exec ./einvoice_reading_fuzzer -max_total_time="$seconds" -max_len=131072 -rss_limit_mb=4096 -timeout=30 \
  -dict=names.dict -artifact_prefix="$out/crashes/" -print_final_stats=1 corpus
