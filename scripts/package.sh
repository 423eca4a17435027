#!/usr/bin/env bash
# Builds a Release and makes the Debian package of the plug-ins, the app and the command-line
# companion, in build/packages/ (prophet12-ostrel_<version>_<architecture>.deb).
#   scripts/package.sh [build folder]     the build folder defaults to build/
# Install it with: sudo apt install ./build/packages/prophet12-ostrel_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target Ostrel_VST3 Ostrel_LV2 Ostrel_Standalone OstrelLibCli OstrelPackageFiles

# Only this version's package is left in the folder.
rm -f "$build"/packages/*.deb
(cd "$build" && cpack -G DEB)
package="$(ls "$build"/packages/*.deb)"
echo "Made $package"
