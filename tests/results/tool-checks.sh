# The checks both tests of veltaro-results make, sourced after they set `tool` and
# `work`: a failure is counted and the test goes on, so one run names every fault.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_in() {  # expect_in FILE TEXT WHAT
    grep -qF -- "$2" "$1" || fail "$3: \"$2\" not in $(head -c 2000 "$1")"
}
refused() {  # refused STATUS REASON ARGUMENT...: the tool exits STATUS, saying REASON
    local status=$1 reason=$2
    shift 2
    local got=0
    "$tool" "$@" > "$work/out" 2> "$work/err" || got=$?
    [[ $got -eq $status ]] || fail "$*: exit $got, not $status"
    expect_in "$work/err" "$reason" "$*"
}
