#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only calls apt-get when
# something is missing.
set -euo pipefail

packages=(
  cmake
  ninja-build
  g++
  clang-format
  clang
  clang-14
  libclang-rt-14-dev
  googletest
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  libcli11-dev
  nlohmann-json3-dev
  pkg-config
  libtermkey-dev
  libncurses-dev
  libvterm-dev
  tmux
  emacs-nox
  zsh
  fish
  scdoc
  groff-base
  python3
  wordnet-base
  scowl
  codespell
  aspell
  aspell-en
  hunspell
  hunspell-en-us
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The default dictionary is generated from these packages' word data; another version may
# change the dictionary, so say so, but go on.
while read -r package version; do
  case "$package" in ''|'#'*) continue ;; esac
  installed=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || true)
  if [ "$installed" != "$version" ]; then
    echo "setup: warning: $package is ${installed:-not installed}, the dictionary generator" \
         "was made for $version" >&2
  fi
done < "$(dirname "$0")/../data/package-versions"
