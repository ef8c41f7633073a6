"""Survival-correct measures over players who stop at different times.

A player who stops playing before reaching a level is not a player who never reaches it: their
time is cut short (censored). The share of players past a level by a time is the Kaplan-Meier
estimate over those still watched, so players leaving early neither drag it down nor vanish.
"""
import math


def quantile(values, q):
    s = sorted(values)
    if not s:
        return None
    pos = q * (len(s) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (pos - lo)


def hours(r):
    return r["time_played_s"] / 3600.0


def first_time(plays, test, when):
    """(time the test first held, time the player was last seen); the first is None if never."""
    for r in plays:
        if test(r):
            return when(r), when(plays[-1])
    return None, when(plays[-1])


WATCHED = 0.05


def km_curve(observations):
    """Kaplan-Meier share reached against time, from (event time or None, last seen) per player.

    Returns the steps [(time, share reached from this time on)]. Once fewer than 5 % of the
    players are still watched the estimate rests on a handful and jumps to 100 % on the last
    one's event, so it ends there.
    """
    ends = sorted((end for _, end in observations), reverse=True)
    cutoff = ends[max(1, math.ceil(WATCHED * len(ends))) - 1] if ends else 0
    events = sorted((t, 1) if t is not None else (end, 0) for t, end in observations)
    at_risk = len(events)
    survive = 1.0
    steps = []
    i = 0
    while i < len(events):
        t = events[i][0]
        if t > cutoff:
            break
        died = censored = 0
        while i < len(events) and events[i][0] == t:
            died += events[i][1]
            censored += 1 - events[i][1]
            i += 1
        if died and at_risk:
            survive *= 1.0 - died / at_risk
            steps.append((t, 1.0 - survive))
        at_risk -= died + censored
    return steps


def share_at(steps, t):
    share = 0.0
    for when, value in steps:
        if when > t:
            break
        share = value
    return share


def time_to_share(steps, share):
    """The first time at which the estimated share reached SHARE, or None if it never does."""
    for when, value in steps:
        if value >= share - 1e-12:
            return when
    return None


def last_seen(run, when):
    return [when(plays[-1]) for plays in run["players"].values()]


def everyone_until(run, when):
    """The time every player is still watched at: medians over players stop here."""
    return min(last_seen(run, when))


def value_at(plays, t, column, when, start):
    """A player's COLUMN after their last play ended by time T (START before the first)."""
    value = start
    for r in plays:
        if when(r) > t:
            break
        value = r[column]
    return value


def level_observations(run, level, when):
    return [first_time(p, lambda r: r["level"] >= level, when) for p in run["players"].values()]


def item_observations(run, column, index, when):
    def owns(r):
        flags = r[column]
        return index < len(flags) and flags[index] == "1"
    return [first_time(p, owns, when) for p in run["players"].values()]


def item_count(run, column):
    return max(len(r[column]) for r in run["rows"])


def max_level(run):
    return max(r["level"] for r in run["rows"])


def days(r):
    return r["day"]
