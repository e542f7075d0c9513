"""Pseudo-random noise in the alpha channel of numpy images: the module's bytes, the
command line's controls."""

from typing import Literal, Optional, TypeVar, Union

import numpy as np
import numpy.typing as npt

__version__: str

_Pixels = Union[npt.NDArray[np.uint8], npt.NDArray[np.uint16], npt.NDArray[np.float32]]
_Out = TypeVar("_Out", npt.NDArray[np.uint8], npt.NDArray[np.uint16], npt.NDArray[np.float32])

Noise = Literal["uniform-random", "squared-random", "uniform-animation", "squared-animation"]
OriginalAlpha = Literal["add", "clamp", "scale", "edges"]
Overflow = Literal["clip", "wrap-back", "wrap"]

def render(
    image: _Pixels,
    *,
    noise: Union[Noise, str] = "uniform-random",
    amount: float = 0.0,
    original_alpha: Union[OriginalAlpha, str] = "clamp",
    overflow: Union[Overflow, str] = "wrap-back",
    angle: float = 0.0,
    cycle: Optional[int] = None,
    alpha: Literal["first", "last"] = "last",
    premultiplied: bool = False,
    out: Optional[_Pixels] = None,
) -> _Pixels:
    """Adds noise to the alpha of a height x width x 4 image and returns the result
    (`out` when given). Choices take the controls' texts in any case, with dashes,
    spaces or underscores. Raises TypeError or ValueError before writing anything."""

def frame_angles(first: float, last: float, count: int) -> list[float]:
    """The angle of each of `count` frames from `first` towards `last` (excluded), as
    `speklor render --angle FIRST:LAST` gives them."""
