#!/bin/sh
# Runs one shell command line in a fresh temporary directory (removed afterwards)
# and checks its exit status and, when PATTERN is not empty, that its standard
# output or error contains PATTERN.  Usage: expect_exit.sh STATUS PATTERN COMMAND
status=$1
pattern=$2
command=$3
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
sh -c "$command" > output.txt 2>&1
code=$?
cat output.txt
if [ "$code" -ne "$status" ]; then
  echo "expected exit status $status, got $code"
  exit 1
fi
if [ -n "$pattern" ] && ! grep -qF -- "$pattern" output.txt; then
  echo "expected the output to contain: $pattern"
  exit 1
fi
exit 0
