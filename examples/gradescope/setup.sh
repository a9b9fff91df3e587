#!/usr/bin/env bash
# Run once, as root, when Gradescope builds the autograder's image: installs
# lessoncheck from the package zipped beside this script, and a compiler.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends g++ ./count-and-repeat_*_amd64.deb
