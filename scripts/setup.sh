# Shared set-up of run.sh and test.sh: Debian packages and the build.

PACKAGES=(cmake ninja-build g++ mold libgtest-dev libgmock-dev libbenchmark-dev
          libcurl4-openssl-dev libsrtp2-dev libssl-dev zip unzip gzip gdb procps
          python3-pyftpdlib openssl socat sox telnet expect clang libclang-rt-14-dev)

setup_packages() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
      || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# setup_build DIR [cmake arguments]: configure (once) and build on all cores.
setup_build() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j "$(nproc)"
}

# setup_build_targets DIR REGEX EXCLUDE [cmake arguments]: configure (once)
# and build only the targets whose names match REGEX but not EXCLUDE (none
# when it is empty); CMake's own helper targets never.
setup_build_targets() {
  local dir=$1 pattern=$2 exclude=$3; shift 3
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  local targets
  targets=$(ninja -C "$dir" -t targets all | sed -n 's/^\([^:/]*\): .*/\1/p' | grep -v '^cmake_' \
              | grep -E "$pattern" | grep -vE "${exclude:-^$}" || true)
  ninja -C "$dir" -j "$(nproc)" $targets
}
