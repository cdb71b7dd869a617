"""Which format a file holds, from its first bytes, for whatever `read`
takes: a path, bytes or a binary file object, gzip-compressed or not. The
xarray backend guesses with it whether it can open a file."""
import itertools
import os
import zlib
from typing import Iterable, Optional

from . import _library

_GZIP_MAGIC = b"\x1f\x8b"
# The bytes the library's recognition reads at most (vivezeru5_recognise_stream):
# as much of a compressed file is decompressed to recognise it.
_RECOGNITION_BYTES = 8 << 20
_CHUNK = 1 << 16


def _inflated_start(chunks: Iterable[bytes]) -> bytes:
    """The first _RECOGNITION_BYTES (or fewer) of the gzip stream in
    `chunks`, as far as it decompresses: a damaged or truncated stream gives
    what comes before the damage."""
    inflater, start = zlib.decompressobj(wbits=16 + zlib.MAX_WBITS), bytearray()
    try:
        for chunk in chunks:
            start += inflater.decompress(chunk, _RECOGNITION_BYTES - len(start))
            if inflater.eof or len(start) >= _RECOGNITION_BYTES:
                break
    except zlib.error:
        pass
    return bytes(start)


def _gzip_format(chunks: Iterable[bytes]) -> Optional[str]:
    return _library.recognised_format(_inflated_start(chunks))


def _chunks(file) -> Iterable[bytes]:
    return iter(lambda: file.read(_CHUNK), b"")


def _file_object_format(file) -> Optional[str]:
    at = file.tell()
    try:
        first = file.read(_CHUNK)
        if not isinstance(first, bytes):
            return None  # a text file object: read() takes binary ones
        if first.startswith(_GZIP_MAGIC):
            return _gzip_format(itertools.chain([first], _chunks(file)))
        return _library.recognised_format(first + file.read(_RECOGNITION_BYTES - len(first)))
    finally:
        file.seek(at)


def recognised_format(source) -> Optional[str]:
    """The format `vivezeru5.read(source)` would recognise, or None (none
    recognised, or a source that cannot be read). A file object is left
    where it was."""
    if isinstance(source, (bytes, bytearray, memoryview)):
        contents = bytes(source)
        return _gzip_format([contents]) if contents.startswith(_GZIP_MAGIC) else _library.recognised_format(contents)
    if hasattr(source, "read") and hasattr(source, "seek"):
        return _file_object_format(source)
    if not isinstance(source, (str, os.PathLike)):
        return None
    with open(source, "rb") as file:
        first = file.read(len(_GZIP_MAGIC))
        if first == _GZIP_MAGIC:
            return _gzip_format(itertools.chain([first], _chunks(file)))
    return _library.recognised_format(os.fspath(source))
