#!/bin/sh
# Fuzzes the project's packages with libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
# Not part of CI; needs Debian's clang.
#
#   scripts/fuzz.sh [target] [seconds]     build into build-fuzz/ and run (default 3600 seconds)
#
# Every input may cost at most 2 seconds and 512 MB (FUZZ_TIMEOUT and FUZZ_RSS_MB set others): the
# readers refuse hostile input within a second and 200 MB, so an input beyond either is a finding
# (a stall or a flood), not only a crash; the receipt reading package's targets, which run its
# recognition in process, are held to the same. Every target starts from a seed corpus of the
# project's own fixtures (its example invoices, PDFs, receipt photos, backups, CSV files).
#
# Targets: einvoice_reading (the default: XML tree, CII and UBL mappings), einvoice-entry (the reader's
# entry on any bytes, PDF or XML, with checks and discount tiers), skonto (the discount line parser),
# murello-pdf, murello-image, murello-layout, murello-analysis and murello-codes (the receipt reading
# package's PDF path, image path, layout, the analysis of a laid-out page, and payment QR code payloads), csv_import (decoding, delimiter,
# table, column mapping and value readers of the CSV import), receipts-sniffer, receipts-pending and
# receipts-attachment (the content sniffing of received files, the making of pending originals, and the
# invoice attachment loader; built over the project's own libraries in build-fuzz/receipts-build, PDFs
# opened first by the PDF opener helper under its limits), receipts-preview (the opening of any bytes for
# the PDF preview within its limit, pages looked up and drawn), logo
# (the conversion of chosen and stored logo files: PDF, SVG, PNG, JPEG, HEIC and the other raster formats; PDF pages
# drawn by the logo reader helper under its limits), letterhead (the
# rasterised letterhead PDF, both pages and the head of the continuation page), backup-reader (the ZIP reader of backup
# archives on any bytes, every admitted entry read, and the decoding of entity files' records and of the manifest), csv-file-step
# (the CSV import's file step: what a file is, its decoding and the refusal that names encoding and line),
# intents-arguments (calls of any member with arguments of any type to the intents' D-Bus service over a bus
# of its own; built over the project's own libraries in build-fuzz/system_search-build), store-log (the
# judgement of a write-ahead log a dead writer left beside the store: its header and size).
# Each target's corpus grows in build-fuzz/<target>/corpus; crashes, timeouts and slow inputs land in
# build-fuzz/<target>/crashes. The run's last lines name its executions.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
target=einvoice_reading
case "${1:-}" in
    einvoice_reading|einvoice-entry|skonto|murello-pdf|murello-image|murello-layout|murello-analysis|murello-codes|csv_import|receipts-sniffer|receipts-pending|receipts-attachment|receipts-preview|logo|letterhead|backup-reader|csv-file-step|intents-arguments|store-log) target=$1; shift ;;
esac
seconds=${1:-3600}
timeout=${FUZZ_TIMEOUT:-2}
rss=${FUZZ_RSS_MB:-512}
# FUZZ_KEEP_GOING=1 runs the inputs in a child process and goes on past a finding, keeping each one in
# crashes/: beside other work on the machine an input over the time limit may be the machine's doing,
# and a run that stopped at it would not have its hour. Replay each finding alone to tell.
keep_going=
[ "${FUZZ_KEEP_GOING:-0}" = 1 ] && keep_going="-fork=1 -ignore_timeouts=1 -ignore_ooms=1 -ignore_crashes=1"
# The sanitizer keeps freed memory in quarantine (256 MB by default), and the process's size counts it:
# kept small, the memory limit measures what an input costs, not what the inputs before it freed.
# It also keeps the stack of every allocation, once per distinct stack and for good; its fast unwinder
# walks on through Qt's and ICU's frames, built without frame pointers, and reads stray words as
# return addresses, so nearly every allocation there makes a "new" stack: half a kilobyte more per
# input, 500 MB after a few hundred thousand. Three frames name the allocating code and stay few; a
# finding is replayed with ASAN_OPTIONS=fast_unwind_on_malloc=0 for its whole stacks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32:malloc_context_size=3}"

# Pictures of the project's own: real receipt photos and scans of the receipt reading tests (the
# smaller ones, so that mutations stay quick) and the pictures of the resources.
seed_receipts() {
  find "$root/tests/Murello/fixtures" "$root/tests/receipts" -type f \( -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.png' \
    -o -iname '*.heic' -o -iname '*.webp' -o -iname '*.gif' -o -iname '*.tif' -o -iname '*.tiff' \) -size -700k \
    | head -40 | xargs -r cp -t "$1/"
  find "$root/resources" -name '*.png' -size -64k | head -10 | xargs -r cp -t "$1/"
}

case "$target" in
    receipts-*)
        case "$target" in receipts-sniffer) program=FuzzSniffer ;; receipts-pending) program=FuzzPendingOriginal ;;
            receipts-attachment) program=FuzzAttachment ;; receipts-preview) program=FuzzPreviewOpening ;; esac
        cmake -S "$root/fuzz/receipts" -B "$root/build-fuzz/receipts-build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
            -DCMAKE_C_COMPILER=clang > /dev/null
        cmake --build "$root/build-fuzz/receipts-build" --target "$program" -- -j4
        # Received PDFs are opened first by the opener helper beside the program, held to its own memory
        # limit (which the sanitizer's shadow memory would not fit): built without the sanitizers.
        deps="Qt6Core poppler-qt6 libqpdf"
        # qpdf's headers do not compile as C++20 under clang 14: the page tree check keeps to C++17.
        clang++ -std=c++17 -O1 -fPIC -DPOINTERHOLDER_TRANSITION=4 -I"$root/src" $(pkg-config --cflags $deps) \
          -c "$root/src/receipts/opening/PDFPageTree.cpp" -o "$root/build-fuzz/receipts-build/PDFPageTree.o"
        clang++ -std=c++20 -O1 -fPIC -I"$root/src" $(pkg-config --cflags $deps) \
          "$root/src/receipts/opening/PDFOpeningCheck.cpp" "$root/src/receipts/opening/helper/PDFOpenerMain.cpp" \
          "$root/src/store/process/HelperProcess.cpp" "$root/build-fuzz/receipts-build/PDFPageTree.o" \
          $(pkg-config --libs $deps) -o "$root/build-fuzz/receipts-build/tallwick-pdf-opener"
        out="$root/build-fuzz/$target"
        mkdir -p "$out/corpus" "$out/crashes" "$out/tmp"
        if [ -z "$(ls -A "$out/corpus")" ]; then
          cp "$root"/tests/einvoice/fixtures/en16931/cii/CII_example1.xml "$root"/tests/einvoice/fixtures/en16931/ubl/ubl-tc434-example1.xml \
            "$root"/tests/einvoice_reading/fixtures/pdf/*.pdf "$out/corpus/"
          seed_receipts "$out/corpus"
          printf 'Datum;Betrag\n2024-03-01;12,50\n' > "$out/corpus/zeiten.csv"
          printf 'GIF89a\001\000\001\000\200\000\000\000\000\000\377\377\377!\371\004\001\000\000\000\000,\000\000\000\000\001\000\001\000\000\002\002D\001\000;' \
            > "$out/corpus/punkt.gif"
        fi
        # Temporary files of pending originals stay inside the run's folder.
        cd "$out/tmp"
        exec "$root/build-fuzz/receipts-build/$program" -max_total_time="$seconds" -max_len=262144 -rss_limit_mb="$rss" \
            -timeout="$timeout" -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going "$out/corpus"
        ;;
    logo)
        out="$root/build-fuzz/logo"
        mkdir -p "$out/corpus" "$out/crashes"
        deps="Qt6Core Qt6Gui Qt6Svg poppler-qt6 libheif icu-uc icu-i18n sqlite3 libqpdf"
        # qpdf's headers do not compile as C++20 under clang 14: the page tree check keeps to C++17.
        clang++ -std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined \
          -DPOINTERHOLDER_TRANSITION=4 -I"$root/src" $(pkg-config --cflags $deps) \
          -c "$root/src/receipts/opening/PDFPageTree.cpp" -o "$out/PDFPageTree.o"
        clang++ -std=c++17 -O1 -fPIC -DPOINTERHOLDER_TRANSITION=4 -I"$root/src" $(pkg-config --cflags $deps) \
          -c "$root/src/receipts/opening/PDFPageTree.cpp" -o "$out/PDFPageTree-plain.o"
        clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
          -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
          -I"$root/src" $(pkg-config --cflags $deps) \
          "$root/src/settings/LogoConversion.cpp" "$root/src/store/LocalizedStrings.cpp" "$root/src/store/Error.cpp" \
          "$root/src/store/process/HelperProcess.cpp" "$root/tests/settings/fuzz/LogoConversionFuzzer.cpp" "$out/PDFPageTree.o" \
          $(pkg-config --libs $deps) -o "$out/logo_fuzzer"
        # PDF logos are drawn by the helper process beside the program, held to its own memory limit
        # (which the sanitizer's shadow memory would not fit): built without the sanitizers.
        clang++ -std=c++20 -O1 -I"$root/src" $(pkg-config --cflags $deps) \
          "$root/src/settings/LogoConversion.cpp" "$root/src/store/LocalizedStrings.cpp" "$root/src/store/Error.cpp" \
          "$root/src/store/process/HelperProcess.cpp" "$root/src/settings/helper/LogoReaderMain.cpp" "$out/PDFPageTree-plain.o" \
          $(pkg-config --libs $deps) -o "$out/tallwick-logo-reader"
        if [ -z "$(ls -A "$out/corpus")" ]; then
          printf '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#0a7"/></svg>' \
            > "$out/corpus/logo.svg"
          cp "$root"/tests/einvoice_reading/fixtures/pdf/*.pdf "$out/corpus/" 2>/dev/null || true
          find "$root/resources" -name '*.png' | head -5 | xargs -r cp -t "$out/corpus/"
          seed_receipts "$out/corpus"
        fi
        cd "$out"
        # Fontconfig's process-wide state is no leak of ours.
        export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
        exec ./logo_fuzzer -max_total_time="$seconds" -max_len=262144 -rss_limit_mb="$rss" \
          -timeout="$timeout" -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
        ;;
    murello-*)
        kind=${target#murello-}
        case "$kind" in pdf) program=FuzzPDF ;; image) program=FuzzImage ;; layout) program=FuzzLayout ;;
            analysis) program=FuzzAnalysis ;; codes) program=FuzzPaymentCodes ;; esac
        cmake -S "$root/fuzz/Murello" -B "$root/build-fuzz/murello" -G Ninja -DCMAKE_CXX_COMPILER=clang++ > /dev/null
        cmake --build "$root/build-fuzz/murello" -- -j4
        out="$root/build-fuzz/$target"
        mkdir -p "$out/corpus" "$out/crashes"
        if [ -z "$(ls -A "$out/corpus")" ]; then
          case "$kind" in
            pdf) cp "$root"/tests/einvoice_reading/fixtures/pdf/*.pdf "$out/corpus/"
                 find "$root/tests/Murello/fixtures" -name '*.pdf' -size -256k | head -40 | xargs -r cp -t "$out/corpus/" ;;
            image) seed_receipts "$out/corpus" ;;
            # The layout and the analysis read the words of a page: the receipts' own expected texts.
            *) find "$root/tests/Murello/fixtures" -type f \( -name '*.txt' -o -name '*.json' -o -name '*.tsv' \) -size -64k \
                 | head -60 | xargs -r cp -t "$out/corpus/" ;;
          esac
        fi
        cd "$out"
        # Tesseract's own threads only slow the sanitised runs down; fontconfig's process-wide state is
        # no leak of ours.
        export OMP_THREAD_LIMIT=1 LSAN_OPTIONS="suppressions=$root/fuzz/Murello/lsan.supp"
        # Poppler asks for a glyph cache the size of a glyph at a giant text size (1 GB at once) and
        # touches only what it draws, as in the letterhead target: the memory limit measures what a page
        # really takes, not the size of one request.
        exec "$root/build-fuzz/murello/$program" -max_total_time="$seconds" -max_len=262144 -rss_limit_mb="$rss" -malloc_limit_mb=4096 \
            -timeout="$timeout" -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
        ;;
    letterhead)
        out="$root/build-fuzz/letterhead"
        mkdir -p "$out/corpus" "$out/crashes"
        deps="Qt6Core Qt6Gui poppler-qt6 icu-uc icu-i18n sqlite3 libqpdf"
        # qpdf's headers do not compile as C++20 under clang 14: the page tree check keeps to C++17.
        clang++ -std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined \
          -DPOINTERHOLDER_TRANSITION=4 -I"$root/src" $(pkg-config --cflags $deps) \
          -c "$root/src/receipts/opening/PDFPageTree.cpp" -o "$out/PDFPageTree.o"
        # The company profile's own letterhead lookup is never reached from the raw bytes; the members
        # it names are stand-ins that abort, rather than the entities and the store (whose type
        # information the vptr check would want).
        clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer -DQT_NO_KEYWORDS \
          -fsanitize=fuzzer,address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined \
          -I"$root/src" $(pkg-config --cflags $deps) \
          "$root/src/pdf/design/LetterheadRasterizer.cpp" "$root/src/pdf/design/PDFPageLayout.cpp" \
          "$root/src/receipts/opening/PDFPageDrawing.cpp" "$out/PDFPageTree.o" \
          "$root"/src/pdf/settings/*.cpp "$root/src/store/LocalizedStrings.cpp" "$root/src/store/Error.cpp" \
          "$root/tests/pdf/fuzz/LetterheadFuzzer.cpp" "$root/tests/pdf/fuzz/LetterheadFuzzerEntities.cpp" \
          $(pkg-config --libs $deps) -o "$out/letterhead_fuzzer"
        if [ -z "$(ls -A "$out/corpus")" ]; then
          cp "$root"/tests/einvoice_reading/fixtures/pdf/*.pdf "$out/corpus/" 2>/dev/null || true
          cp "$root"/tests/support/hostile/letterhead-operator-flood.pdf "$out/corpus/"
          find "$root/tests/Murello/fixtures" -name '*.pdf' -size -256k | head -20 | xargs -r cp -t "$out/corpus/"
        fi
        cd "$out"
        # The rasteriser keeps up to eight rasterised pages (18 MB each) from input to input, beside the
        # sanitizer's small quarantine.
        export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
        # Poppler asks for a glyph cache the size of a glyph at a giant text size (1.1 GB at once) and
        # touches only what it draws: outside the sanitizer the page costs some 30 MB. The memory limit
        # measures what the page really takes, not the size of one request.
        exec ./letterhead_fuzzer -max_total_time="$seconds" -max_len=262144 -rss_limit_mb="$rss" -malloc_limit_mb=4096 \
          -timeout="$timeout" -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
        ;;
    backup-reader)
        out="$root/build-fuzz/backup-reader"
        mkdir -p "$out/corpus" "$out/crashes"
        clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
          -DQT_NO_KEYWORDS -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
          -I"$root/src" $(pkg-config --cflags Qt6Core icu-uc icu-i18n sqlite3 zlib) \
          "$root"/src/backup/ZipArchiveReader.cpp "$root"/src/backup/ZipArchiveWriter.cpp \
          "$root"/src/backup/BackupRecord.cpp "$root"/src/backup/BackupRecordReader.cpp "$root"/src/backup/BackupValue.cpp \
          "$root"/src/backup/BackupManifest.cpp "$root/tests/backup/fuzz/BackupReaderFuzzerCoding.cpp" \
          "$root"/src/backup/BackupError.cpp "$root"/src/format/ByteCountText.cpp "$root"/src/format/ShownName.cpp \
          "$root"/src/store/Error.cpp "$root"/src/store/LocalizedStrings.cpp \
          "$root/tests/backup/fuzz/BackupReaderFuzzer.cpp" \
          $(pkg-config --libs Qt6Core icu-uc icu-i18n sqlite3 zlib) -o "$out/backup_reader_fuzzer"
        if [ -z "$(ls -A "$out/corpus")" ]; then
          # Archives of the standard tools and a record file as seeds.
          seed=$(mktemp -d)
          mkdir -p "$seed/data"
          printf '[{"attributes":{"name":"Müller","total":{"base64":"AAE="},"scan":{"file":"data/files/x"}},"id":"00000000-0000-4000-8000-000000000001","relationships":{"client":"00000000-0000-4000-8000-000000000002"}}]' \
            > "$seed/data/Client.json"
          printf '{"format":"quorvel-backup","formatVersion":1}' > "$seed/manifest.json"
          (cd "$seed" && zip -q -fz -z "$out/corpus/infozip.zip" manifest.json data/Client.json < /dev/null \
            && zip -q -0 "$out/corpus/stored.zip" manifest.json data/Client.json \
            && python3 -c "import zipfile; z = zipfile.ZipFile('$out/corpus/python.zip', 'w', zipfile.ZIP_DEFLATED); z.write('manifest.json'); z.write('data/Client.json'); z.close()")
          cp "$seed/data/Client.json" "$out/corpus/records.json"
          rm -rf "$seed"
        fi
        cd "$out"
        exec ./backup_reader_fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb="$rss" -timeout="$timeout" \
          -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
        ;;
    csv-file-step)
        out="$root/build-fuzz/csv-file-step"
        mkdir -p "$out/corpus" "$out/crashes"
        clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
          -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
          -I"$root/src" $(pkg-config --cflags Qt6Core icu-uc icu-i18n) \
          "$root"/src/csv_import/CSVDecoder.cpp "$root"/src/csv_import/CSVTable.cpp \
          "$root/tests/csv_import/fuzz/CSVFileStepFuzzer.cpp" \
          $(pkg-config --libs Qt6Core icu-uc icu-i18n) -o "$out/csv_file_step_fuzzer"
        if [ -z "$(ls -A "$out/corpus")" ]; then
          cp "$root"/tests/csv_import/fixtures/*.csv "$out/corpus/"
          printf '\357\273\277Name;Ort\nM\374ller;K\366ln\n' > "$out/corpus/utf8-mark-latin1.csv"
          printf '\377\376N\000;\000a\000\n\000' > "$out/corpus/utf16.csv"
          printf 'PK\003\004\024\000\006\000' > "$out/corpus/workbook.csv"
        fi
        cd "$out"
        exec ./csv_file_step_fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb="$rss" -timeout="$timeout" \
          -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
        ;;
    store-log)
        cmake -S "$root/fuzz/store" -B "$root/build-fuzz/store-build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ > /dev/null
        cmake --build "$root/build-fuzz/store-build" -- -j3
        out="$root/build-fuzz/store-log"
        mkdir -p "$out/corpus" "$out/crashes"
        # A log size of 4,152 bytes (a header and one frame of 4 KB) before a header from a store.
        [ -n "$(ls -A "$out/corpus")" ] || printf '\070\020\000\000\000\000\000\000\067\177\006\202\000\055\342\030\000\000\020\000' > "$out/corpus/header"
        cd "$out"
        exec "$root/build-fuzz/store-build/FuzzWriteAheadLog" -max_total_time="$seconds" -max_len=256 \
          -rss_limit_mb="$rss" -timeout="$timeout" -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
        ;;
    intents-arguments)
        cmake -S "$root/fuzz/system_search" -B "$root/build-fuzz/system_search-build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
            -DCMAKE_C_COMPILER=clang > /dev/null
        cmake --build "$root/build-fuzz/system_search-build" --target FuzzIntentArguments -- -j3
        out="$root/build-fuzz/intents-arguments"
        mkdir -p "$out/corpus" "$out/crashes"
        [ -n "$(ls -A "$out/corpus")" ] || printf '\001\000\001\000\004thisMonth' > "$out/corpus/revenue"
        cd "$out"
        # Qt's and the bus library's process-wide state is no leak of ours.
        export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
        exec "$root/build-fuzz/system_search-build/FuzzIntentArguments" -max_total_time="$seconds" -max_len=4096 \
          -rss_limit_mb="$rss" -timeout="$timeout" -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
        ;;
    csv_import)
        out="$root/build-fuzz/csv_import"
        mkdir -p "$out/corpus" "$out/crashes"
        clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
          -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
          -I"$root/src" $(pkg-config --cflags Qt6Core icu-uc icu-i18n) \
          "$root"/src/csv_import/CSVDecoder.cpp "$root"/src/csv_import/CSVTable.cpp \
          "$root"/src/csv_import/ColumnMapping.cpp "$root"/src/csv_import/ImportParsing.cpp \
          "$root"/src/store/LocalizedStrings.cpp "$root/tests/csv_import/fuzz/CSVImportFuzzer.cpp" \
          $(pkg-config --libs Qt6Core icu-uc icu-i18n) -o "$out/csv_import_fuzzer"
        if [ -z "$(ls -A "$out/corpus")" ]; then
          cp "$root"/tests/csv_import/fixtures/*.csv "$out/corpus/"
        fi
        cd "$out"
        exec ./csv_import_fuzzer -max_total_time="$seconds" -max_len=65536 -rss_limit_mb="$rss" -timeout="$timeout" \
          -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
        ;;
esac

case "$target" in
    einvoice_reading) fuzzer=EInvoiceReadingFuzzer ;;
    einvoice-entry) fuzzer=EInvoiceEntryFuzzer ;;
    skonto) fuzzer=SkontoLineFuzzer ;;
esac
out="$root/build-fuzz/$target"
mkdir -p "$out/corpus" "$out/crashes"

deps="Qt6Core libqpdf icu-uc icu-i18n"
flags="-g -O1 -fPIC -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DPOINTERHOLDER_TRANSITION=4 -I$root/src $(pkg-config --cflags $deps)"
# clang 14 with libstdc++ 12 cannot compile qpdf's headers as C++20; the one file that includes them
# needs no C++20 and is compiled apart.
reader="$root/src/einvoice_reading/PDFEmbeddedFileReader.cpp"
clang++ -std=c++17 $flags -c "$reader" -o "$out/PDFEmbeddedFileReader.o"
clang++ -std=c++20 $flags $(ls "$root"/src/einvoice_reading/*.cpp | grep -v PDFEmbeddedFileReader) \
  "$root/tests/einvoice_reading/fuzz/$fuzzer.cpp" "$out/PDFEmbeddedFileReader.o" \
  $(pkg-config --libs $deps) -o "$out/fuzzer"

fixtures="$root/tests/einvoice/fixtures/en16931"
if [ -z "$(ls -A "$out/corpus")" ]; then
  case "$target" in
    skonto) printf '#SKONTO#TAGE=14#PROZENT=2.00#BASISBETRAG=100.00#\nZahlbar in 30 Tagen.\r\n#skonto#tage=7#prozent=3#\n' \
              > "$out/corpus/terms.txt" ;;
    einvoice-entry) cp "$root"/tests/einvoice_reading/fixtures/pdf/*.pdf "$fixtures"/cii/CII_example3.xml \
              "$fixtures"/ubl/ubl-tc434-creditnote1.xml "$out/corpus/" ;;
    *) cp "$fixtures"/cii/*.xml "$fixtures"/ubl/*.xml "$out/corpus/" ;;
  esac
fi
# Element names of both syntaxes, PDF keys and the discount keys as a dictionary, so mutations build
# plausible documents.
{
  grep -ohE '<[a-zA-Z]+:[A-Za-z]+' "$fixtures"/cii/*.xml "$fixtures"/ubl/*.xml | sed 's/^<[a-zA-Z]*://' | sort -u
  printf '%s\n' /EmbeddedFiles /Names /Kids /AF /EF /UF /F /Desc /Subtype /FlateDecode /Filter /Length \
    obj endobj stream endstream xref trailer startxref '#SKONTO#' TAGE= PROZENT= BASISBETRAG=
} | sed 's/.*/"&"/' > "$out/names.dict"

cd "$out"
exec ./fuzzer -max_total_time="$seconds" -max_len=131072 -rss_limit_mb="$rss" -timeout="$timeout" \
  -dict=names.dict -artifact_prefix="$out/crashes/" -print_final_stats=1 $keep_going corpus
