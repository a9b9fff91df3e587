#!/usr/bin/env bash
# The job's check: lessoncheck over the learner's file, with its JUnit
# report (JUNIT, default lessoncheck.xml) for GitLab's test report. Its exit
# status is lessoncheck's, so the job fails when a case fails.
#   PROGRAM     the program the learner writes a version of (stopmean)
#   SUBMISSION  the learner's file (default: PROGRAM.cpp)
#   LEVEL       lesson (default) or all
#   EXTRA_OPTIONS  more options for lessoncheck, when set
set -uo pipefail
: "${PROGRAM:?name the program in PROGRAM}"
# shellcheck disable=SC2086 # the extra options are words
lessoncheck "$PROGRAM" "${SUBMISSION:-$PROGRAM.cpp}" --level "${LEVEL:-lesson}" \
    --junit "${JUNIT:-lessoncheck.xml}" ${EXTRA_OPTIONS:-}
