import os
import subprocess
import sys

import numpy as np
import pytest

sys.path.insert(0, os.path.join(os.environ["SPEKLOR_SOURCE"], "scripts", "lib"))
import pngfile  # noqa: E402


def picture(height, width, dtype=np.uint8, seed=7):
    """Every alpha from 0 to the top of its range, colour at random; float also below
    0, above 1 and NaN in alpha, NaN and super-white in colour."""
    rng = np.random.default_rng(seed)
    if dtype == np.uint8:
        return rng.integers(0, 256, (height, width, 4), dtype=np.uint8)
    if dtype == np.uint16:
        return rng.integers(0, 65536, (height, width, 4), dtype=np.uint16)
    image = rng.uniform(-0.25, 1.25, (height, width, 4)).astype(np.float32)
    image.flat[::97] = np.nan
    return image


@pytest.fixture
def command_line(tmp_path):
    """Renders an 8-bit RGBA image with `speklor render`, to frame files or one file."""

    def run(image, *options, frames=None):
        source = tmp_path / "in.png"
        pngfile.write(source, image.shape[1], image.shape[0],
                      [bytes(row) for row in image.reshape(image.shape[0], -1)])
        target = tmp_path / ("out.#.png" if frames else "out.png")
        extra = ["--frames", frames] if frames else []
        subprocess.run([os.environ["SPEKLOR_PROGRAM"], "render", "-q", str(source), str(target),
                        *extra, *options], check=True)
        outputs = sorted(tmp_path.glob("out.*.png")) if frames else [target]
        return [np.array(pngfile.read(p)[2], dtype=np.uint8).reshape(image.shape)
                for p in outputs]

    return run
