#!/usr/bin/env bash
# Runs a program for help2man with the given option (--help or --version),
# its usage lines spelt as help2man recognises them: "Usage:" and "or:".
set -euo pipefail
"$VELTRIX_MANUAL_PROGRAM" "$@" | sed -E '/^usage:/,/^$/{s/^usage:/Usage:/; s/^ +([^ ])/  or: \1/}'
