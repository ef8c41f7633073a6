# Sourced by the scripts: installs the Debian packages the build needs when any is missing.
# Usage: install_deps [extra packages...]
STARVANE_PACKAGES=(g++ cmake make pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libsdl2-dev libx11-dev libgl1-mesa-dev libimgui-dev
  libfreetype-dev fonts-dejavu-core fonts-ipafont-gothic fonts-nanum xvfb xauth xdotool clang libclang-rt-dev clang-format)
# The browser build (scripts/web) and its test: the compiler, its JavaScript optimiser's parser, the
# tools that fetch and generate the libraries' sources, and the browser the test drives.
STARVANE_WEB_PACKAGES=(emscripten node-acorn dpkg-dev tcl python3 python3-fonttools fonts-ipafont-gothic fonts-nanum chromium)

# scripts/balance: its pictures, and the Dask client and workers that spread a run over machines.
STARVANE_BALANCE_PACKAGES=(python3-matplotlib python3-distributed)

install_deps() {
  local wanted=("${STARVANE_PACKAGES[@]}" "$@") missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
