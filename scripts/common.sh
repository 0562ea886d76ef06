# Shared by run.sh and test.sh: install what is missing, then build.
# Sourced, not run.

VELMORA_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-qpa-plugins
  libjpeg62-turbo-dev
  libspng-dev
  libgtest-dev
  libgif-dev
  fonts-liberation2 fonts-dejavu-core
  fonts-noto-core fonts-noto-cjk
  xvfb xauth
  groff-base desktop-file-utils
  poppler-utils
)

# Installs only the packages that are not there yet; no apt call otherwise.
velmora_install_missing() {
  velmora_install_packages "${VELMORA_PACKAGES[@]}" "$@"
}

# Installs those of the packages named that are not there yet.
velmora_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds into build/ (or $VELMORA_BUILD_DIR): everything, or
# only the targets named.
velmora_build() {
  local dir="${VELMORA_BUILD_DIR:-build}"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  local targets=()
  local target
  for target in "$@"; do
    targets+=(--target "$target")
  done
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}
