"""The one way the real-time checks and benchmarks tell a percentile of their lags."""

import math


def percentile(values, p):
    """Nearest rank: the smallest value with at least p % of the values at or below it;
    NaN when there are none."""
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[max(0, math.ceil(p / 100 * len(ordered)) - 1)]
