# Sourced by the test script: runs a named stage and prints its wall time, so a slow stage shows in
# the log of every run (CI has a time limit).
stage_started=$(date +%s)

stage() {
  local name=$1 start
  shift
  start=$(date +%s)
  "$@"
  echo "time: $name $(( $(date +%s) - start ))s"
}

stage_summary() {
  echo "time: all stages $(( $(date +%s) - stage_started ))s"
}
