"""The DWG files of the drawing corpus that the bench scripts convert."""
import os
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
