# Sourced by the test scripts: `timed NAME COMMAND...` runs the command and keeps how long it took in
# `timings`, which the script prints at its end.
timings=()
timed() { # name command...
    local name="$1" start=$SECONDS
    shift
    "$@"
    timings+=("$name $((SECONDS - start))s")
}
