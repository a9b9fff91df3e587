#!/usr/bin/env bash
# Run once, as root, when Gradescope builds the autograder's image: installs
# lessoncheck from the package zipped beside this script, a compiler, and
# bubblewrap, lessoncheck's sandbox, which keeps a submission from reading
# the cases in /autograder/source where the image lets it start.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends g++ bubblewrap ./count-and-repeat_*_amd64.deb
