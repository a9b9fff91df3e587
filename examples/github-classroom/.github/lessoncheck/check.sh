#!/usr/bin/env bash
# The workflow's check: lessoncheck over the learner's file, its Markdown
# summary added to the job's summary page ($GITHUB_STEP_SUMMARY). Its exit
# status is lessoncheck's, so the job fails when a case fails.
#   PROGRAM     the program the learner writes a version of (stopmean)
#   SUBMISSION  the learner's file (default: PROGRAM.cpp)
#   LEVEL       lesson (default) or all
#   EXTRA_OPTIONS  more options for lessoncheck, when set
set -uo pipefail
: "${PROGRAM:?name the program in PROGRAM}"
: "${GITHUB_STEP_SUMMARY:?GITHUB_STEP_SUMMARY names the job summary file}"
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
# shellcheck disable=SC2086 # the extra options are words
lessoncheck "$PROGRAM" "${SUBMISSION:-$PROGRAM.cpp}" --level "${LEVEL:-lesson}" \
    --markdown "$summary" ${EXTRA_OPTIONS:-}
status=$?
cat "$summary" >>"$GITHUB_STEP_SUMMARY"
exit "$status"
