#!/usr/bin/env bash
# Installs what building, running, testing and packaging noisecalc need on
# Debian 12 (as root), and any further packages named as arguments, skipping
# what is already there.
set -euo pipefail

packages=(g++ make cmake pkg-config libgtkmm-2.4-dev libcairo2-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth locales fonts-dejavu-core valgrind
          desktop-file-utils shared-mime-info librsvg2-bin poppler-utils dpkg-dev gettext python3
          python3-markdown libgail-common "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A locale with a decimal comma, for the test that shows it.
if ! locale -a 2>/dev/null | grep -qi '^nl_NL.utf8$'; then
    sed -i 's/^# *nl_NL.UTF-8 UTF-8/nl_NL.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^nl_NL.UTF-8 UTF-8' /etc/locale.gen || echo 'nl_NL.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen
fi
