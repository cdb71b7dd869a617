"""File names as the package writes them: in UTF-8, as the command-line tool
writes them, so that a table of either joins the other on `file`."""
import os
import re

# What Python holds for a byte of a name that is not UTF-8 (os.fsdecode maps
# each such byte to one of U+DC80..U+DCFF) and, on Windows, a lone UTF-16
# surrogate: neither can be written as UTF-8.
_UNWRITABLE = re.compile("[\ud800-\udfff]")

REPLACEMENT_CHARACTER = "\ufffd"


def written_name(path) -> str:
    """`path` (str, bytes or os.PathLike) as text that UTF-8 can hold: each
    byte that is not part of a well-formed UTF-8 sequence replaced by one
    U+FFFD, as the tool replaces it; a well-formed name unchanged."""
    return _UNWRITABLE.sub(REPLACEMENT_CHARACTER, os.fsdecode(path))
