#!/usr/bin/env bash
# Builds zlib, libpng and libjpeg-turbo from Debian's source packages, with the fuzzer's coverage
# instrumentation and AddressSanitizer, as static libraries in BUILD/instrumented/. The system's
# shared libraries are not instrumented: linked against them, the decoder targets see only our own
# wrapper and cannot steer into the chunk, marker, Huffman and inflate code where the bugs would
# be, nor would a read past a buffer inside a library be caught.
#
#   fuzz/instrumented-libraries.sh BUILD
#
# On success prints the cmake options that point find_package(ZLIB/PNG/JPEG) at the built
# libraries, one a line. The finished libraries are kept and reused until this script or the
# compiler changes (remove BUILD/instrumented/ to take newer sources). When the sources cannot be
# fetched or built it prints nothing, says why on stderr and exits 0: the targets are then built
# against the system's libraries and still fuzz our own code.
#
# The sources come through apt with a source list of our own in BUILD/instrumented/apt (made from
# the machine's binary-package lists, so the same registry and signing keys), so neither the
# machine's apt configuration nor its package lists are touched; apt checks every file against the
# registry's signed index.
set -euo pipefail

build="$1"
root="$(mkdir -p "$build/instrumented" && cd "$build/instrumented" && pwd)"
prefix="$root/prefix"
log="$root/build.log"
jobs="${FUZZ_BUILD_JOBS:-8}"
cc=clang-14
# What the large fuzzing projects build their dependencies with: coverage for libFuzzer, ASan, and
# line tables for readable stacks. SIMD stays off in libjpeg-turbo: its assembly cannot be
# instrumented, and the C paths it replaces are the ones a corrupt file reaches just the same.
cflags="-O1 -fno-omit-frame-pointer -gline-tables-only -fPIC -fsanitize=fuzzer-no-link,address"

stamp="$root/stamp"
want="$(sha256sum "$0" | cut -d' ' -f1) $($cc --version | head -n1) $cflags"

options() {
  cat <<EOF
-DZLIB_LIBRARY=$prefix/lib/libz.a
-DZLIB_LIBRARY_RELEASE=$prefix/lib/libz.a
-DZLIB_INCLUDE_DIR=$prefix/include
-DPNG_LIBRARY=$prefix/lib/libpng16.a
-DPNG_LIBRARY_RELEASE=$prefix/lib/libpng16.a
-DPNG_PNG_INCLUDE_DIR=$prefix/include
-DJPEG_LIBRARY=$prefix/lib/libjpeg.a
-DJPEG_LIBRARY_RELEASE=$prefix/lib/libjpeg.a
-DJPEG_INCLUDE_DIR=$prefix/include
EOF
}

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  options
  exit 0
fi

give_up() {
  echo "fuzz/instrumented-libraries.sh: $1; the decoders are fuzzed against the system's uninstrumented libraries (see $log)" >&2
  exit 0
}

rm -rf "$root/apt" "$root/src" "$root/work" "$prefix" "$stamp"
mkdir -p "$root/apt/sources" "$root/apt/lists/partial" "$root/apt/cache/archives/partial" "$root/src" "$root/work" \
  "$prefix/lib" "$prefix/include"
: >"$log"

# deb-src entries for every registry the machine takes binary packages from.
for list in /etc/apt/sources.list.d/*.sources; do
  [ -f "$list" ] && sed -E 's/^Types:.*/Types: deb-src/' "$list" >"$root/apt/sources/$(basename "$list")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$root/apt/sources/machine.list"
fi
for list in /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] && sed -nE 's/^deb[[:space:]]/deb-src /p' "$list" >"$root/apt/sources/$(basename "$list")"
done
apt=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$root/apt/sources"
  -o Dir::State::Lists="$root/apt/lists" -o Dir::Cache="$root/apt/cache" -o APT::Sandbox::User="$(id -un)")

echo "== instrumented libraries: fetching the Debian sources of zlib, libpng and libjpeg-turbo" >&2
# A registry without source packages (some third-party ones) fails the update but not the rest:
# whether Debian's lists came is seen by the fetch below.
apt-get -q "${apt[@]}" update >>"$log" 2>&1 || true
(cd "$root/src" && apt-get -q "${apt[@]}" source zlib libpng1.6 libjpeg-turbo) >>"$log" 2>&1 ||
  give_up "the source packages could not be fetched"

unpacked() { # the one folder source package $1 unpacked to
  local found=("$root"/src/"$1"-*/)
  [ "${#found[@]}" -eq 1 ] && [ -d "${found[0]}" ] || give_up "the source of $1 did not unpack"
  unpacked_dir="${found[0]%/}"
}
unpacked zlib && zlib_src=$unpacked_dir
unpacked libpng1.6 && png_src=$unpacked_dir
unpacked libjpeg-turbo && jpeg_src=$unpacked_dir

configure() { # source folder, work folder, options...
  local src="$1" work="$2"
  shift 2
  CC=$cc cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_C_FLAGS="$cflags" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" >>"$log" 2>&1
}

echo "== instrumented libraries: building $(basename "$zlib_src"), $(basename "$png_src"), $(basename "$jpeg_src")" >&2
{
  # Debian's zlib source lacks what zlib's CMake build needs; its own configure is what Debian uses.
  (cd "$zlib_src" && CC=$cc CFLAGS="$cflags" ./configure --static && make -j "$jobs" libz.a &&
    cp libz.a "$prefix/lib/" && cp zlib.h zconf.h "$prefix/include/") >>"$log" 2>&1
} || give_up "zlib did not build"
{
  configure "$png_src" "$root/work/png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" &&
    cmake --build "$root/work/png" -j "$jobs" --target png_static >>"$log" 2>&1 &&
    cp "$root/work/png/libpng16.a" "$prefix/lib/" &&
    cp "$png_src/png.h" "$png_src/pngconf.h" "$root/work/png/pnglibconf.h" "$prefix/include/"
} || give_up "libpng did not build"
{
  configure "$jpeg_src" "$root/work/jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF &&
    cmake --build "$root/work/jpeg" -j "$jobs" --target jpeg-static >>"$log" 2>&1 &&
    cp "$root/work/jpeg/libjpeg.a" "$prefix/lib/" &&
    cp "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" "$root/work/jpeg/jconfig.h" "$prefix/include/"
} || give_up "libjpeg-turbo did not build"

# The object files are not needed again; the sources stay for the stacks of a finding.
rm -rf "$root/work" "$root/apt/cache"
echo "$want" >"$stamp"
options
