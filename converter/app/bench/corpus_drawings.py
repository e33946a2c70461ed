"""The DWG files of the drawing corpus that the bench scripts convert."""
import os
import secrets
import subprocess
import sys
from pathlib import Path


def corpus_drawings(argument=None):
    """The corpus folder (the argument, else $TARNVALE_CORPUS, else ../shared/corpus) and its DWG files in
    name order; (folder, None) after saying so when it holds none."""
    corpus = Path(argument or os.environ.get("TARNVALE_CORPUS", "../shared/corpus"))
    drawings = sorted(corpus.rglob("*.dwg"))
    if not drawings:
        print(f"no DWG files under {corpus}", file=sys.stderr)
        return corpus, None
    return corpus, drawings


def plintor_and_drawings(usage):
    """For scripts called as `script PLINTOR [CORPUS]`: the converter's absolute path, the corpus folder
    and its DWG files; None after printing `usage` or saying the corpus is empty."""
    if len(sys.argv) < 2:
        print(usage, file=sys.stderr)
        return None
    corpus, drawings = corpus_drawings(sys.argv[2] if len(sys.argv) > 2 else None)
    if drawings is None:
        return None
    return os.path.abspath(sys.argv[1]), corpus, drawings


def convert(plintor, drawing, output):
    """Converts `drawing` to `output` with the converter's run token, its messages discarded; the exit
    code."""
    token = secrets.token_hex(16)
    environment = dict(os.environ, TARNVALE_CONVERT_TOKEN=token)
    environment.pop("PLINTOR_DEBUG", None)
    return subprocess.run([plintor, str(drawing), str(output), token], env=environment,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
