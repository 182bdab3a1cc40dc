#!/usr/bin/env bash
# Installs the build into a scratch prefix, then configures, builds and runs a client project that
# finds the package with find_package(KEPTQVGenericCmd CONFIG).
set -euo pipefail
build_dir="$1"; source_dir="$2"; cxx_flags="${3:-}"; link_flags="${4:-}"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$source_dir/tests/package-consumer" -B "$work/client" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_CXX_FLAGS="$cxx_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags" >/dev/null
cmake --build "$work/client" >/dev/null
LD_LIBRARY_PATH="$work/prefix/lib:${LD_LIBRARY_PATH:-}" "$work/client/client_test"
