"""Writing generated files only when their text changes, and checking that they are up to date."""
import os


def update(path, text, check, stale):
    """Writes text (or bytes) to path unless it already holds it (or check is set); records a
    stale path."""
    binary = "b" if isinstance(text, bytes) else ""
    if os.path.exists(path):
        with open(path, "r" + binary) as f:
            if f.read() == text:
                return
    stale.append(path)
    if not check:
        with open(path, "w" + binary) as f:
            f.write(text)


def finish(stale, check, tool):
    """The exit status: 1 when checking found files out of date (named, with the tool to run)."""
    if check and stale:
        print("out of date: " + ", ".join(stale) + " (run " + tool + ")")
        return 1
    return 0
