import os
import re
import threading
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import numpy as np
import pytest

import speklor
from conftest import picture

# The command line's options and the same controls as render() takes them.
CASES = {
    "defaults (no noise: a copy)": ([], {}),
    "uniform random, seed 45": (["--amount", "50", "--angle", "45"], dict(amount=50, angle=45)),
    "squared random, add, clip": (
        ["--noise", "squared-random", "--amount", "100", "--original-alpha", "add",
         "--overflow", "clip", "--angle", "-12.5"],
        dict(noise="squared-random", amount=100, original_alpha="add", overflow="clip",
             angle=-12.5)),
    "uniform animation, edges, wrap, cycled": (
        ["--noise", "Uniform Animation", "--amount", "30", "--original-alpha", "edges",
         "--overflow", "wrap", "--angle", "123.456", "--cycle", "3"],
        dict(noise="Uniform Animation", amount=30, original_alpha="edges", overflow="wrap",
             angle=123.456, cycle=3)),
    "squared animation, scale, far beyond 100 percent": (
        ["--noise", "squared_animation", "--amount", "2500", "--original-alpha", "scale",
         "--angle", "-30", "--cycle", "1"],
        dict(noise="squared_animation", amount=2500, original_alpha="scale", angle=-30, cycle=1)),
    "no noise under scale: zero": (["--original-alpha", "scale"], dict(original_alpha="scale")),
    "a fraction of a percent": (["--amount", "0.37"], dict(amount=0.37)),
}


@pytest.mark.parametrize("case", CASES)
def test_bytes_are_the_command_lines(case, command_line):
    options, controls = CASES[case]
    image = picture(23, 37)
    (want,) = command_line(image, *options)
    assert np.array_equal(speklor.render(image, **controls), want), case


@pytest.mark.parametrize("first, last, count, cycle", [(0, 360, 6, 1), (10.5, -7.25, 7, None)])
def test_a_loop_from_python_is_the_command_lines_frames(first, last, count, cycle, command_line):
    image = picture(16, 21)
    cycling = ["--cycle", str(cycle)] if cycle else []
    want = command_line(image, "--noise", "uniform-animation", "--amount", "60",
                        "--angle", f"{first}:{last}", *cycling, frames=f"1-{count}")
    angles = speklor.frame_angles(first, last, count)
    got = [speklor.render(image, noise="uniform-animation", amount=60, angle=a, cycle=cycle)
           for a in angles]
    assert len(got) == len(want) == count
    for i, (g, w) in enumerate(zip(got, want)):
        assert np.array_equal(g, w), f"frame {i} at {angles[i]} degrees"


def test_frame_angles_exclude_the_last_and_round_to_the_angle_word():
    assert speklor.frame_angles(0, 360, 4) == [0.0, 90.0, 180.0, 270.0]
    assert speklor.frame_angles(5, 5, 3) == [5.0, 5.0, 5.0]
    assert speklor.frame_angles(0, 1, 0) == []
    # 1/3 degree is no whole number of 16.16 steps: each angle is one.
    assert all((a * 65536).is_integer() for a in speklor.frame_angles(0, 1, 3))


# Views of one 8-bit picture: each renders as its contiguous copy does.
VIEWS = {
    "crop": lambda a: a[3:17, 5:30],
    "rows flipped": lambda a: a[::-1],
    "columns flipped": lambda a: a[:, ::-1],
    "every second pixel": lambda a: a[::2, ::2],
    "transposed": lambda a: a.swapaxes(0, 1),
    "channels apart (Fortran order)": lambda a: np.asfortranarray(a),
    "channels reversed": lambda a: a[:, :, ::-1],
}


@pytest.mark.parametrize("view", VIEWS)
@pytest.mark.parametrize("dtype", [np.uint8, np.uint16, np.float32])
def test_views_render_as_their_copies(view, dtype):
    image = VIEWS[view](picture(21, 34, dtype))
    controls = dict(noise="squared-random", amount=70, original_alpha="edges", angle=9)
    want = speklor.render(np.ascontiguousarray(image), **controls)
    got = speklor.render(image, **controls)
    assert np.array_equal(got, want, equal_nan=True), view
    out = np.zeros_like(np.ascontiguousarray(image))
    speklor.render(image, **controls, out=VIEWS["rows flipped"](out))
    assert np.array_equal(out[::-1], want, equal_nan=True), view


def levels_of(alpha):
    if alpha.dtype == np.uint16:
        return ((alpha.astype(np.uint32) + 128) // 257).astype(np.uint8)
    clamped = np.where(np.isnan(alpha), 0, np.clip(alpha, 0, 1)).astype(np.float64)
    return np.floor(clamped * 255 + 0.5).astype(np.uint8)


def deep_of(level, dtype):
    if dtype == np.uint16:
        return level.astype(np.uint16) * np.uint16(257)
    return level.astype(np.float32) / np.float32(255)


def colour_under_new_alpha(c, a, a2):
    if c.dtype == np.float32:
        with np.errstate(all="ignore"):
            scaled = c * (a2 / a)
        return np.where(a2 == a, c, np.where(a > 0, scaled, c))
    wide = [x.astype(np.int64) for x in (c, a, a2)]
    c64, a64, b64 = wide
    scaled = np.minimum((2 * c64 * b64 + a64) // np.maximum(2 * a64, 1), b64)
    return np.where(b64 == a64, c64, np.where(a64 > 0, scaled, np.minimum(c64, b64))).astype(c.dtype)


@pytest.mark.parametrize("alpha", ["first", "last"])
@pytest.mark.parametrize("premultiplied", [False, True])
@pytest.mark.parametrize("dtype", [np.uint8, np.uint16, np.float32])
def test_every_depth_follows_the_alpha_level_rule(dtype, alpha, premultiplied):
    image = picture(19, 26, dtype)
    a = 0 if alpha == "first" else 3
    colour = [c for c in range(4) if c != a]
    controls = dict(noise="uniform-animation", amount=45, original_alpha="add", angle=77,
                    cycle=2, alpha=alpha)
    got = speklor.render(image, **controls, premultiplied=premultiplied)

    # The module's bytes on the alpha levels, alpha last, whatever the colour.
    levels = np.zeros(image.shape[:2] + (4,), np.uint8)
    levels[..., 3] = image[..., a] if dtype == np.uint8 else levels_of(image[..., a])
    controls["alpha"] = "last"
    new_level = speklor.render(levels, **controls)[..., 3]
    new_alpha = new_level if dtype == np.uint8 else deep_of(new_level, dtype)
    assert np.array_equal(got[..., a], new_alpha)
    for c in colour:
        want = (colour_under_new_alpha(image[..., c], image[..., a], new_alpha)
                if premultiplied else image[..., c])
        if dtype == np.float32:
            assert np.array_equal(got[..., c].view(np.uint32), want.view(np.uint32)), c
        else:
            assert np.array_equal(got[..., c], want), c


@pytest.mark.parametrize("premultiplied", [False, True])
@pytest.mark.parametrize("dtype", [np.uint8, np.uint16, np.float32])
def test_in_place_and_overlapping_outputs(dtype, premultiplied):
    controls = dict(amount=80, original_alpha="scale", angle=3, premultiplied=premultiplied)
    buffer = picture(30, 24, dtype)
    want = speklor.render(buffer.copy(), **controls)
    assert speklor.render(buffer, **controls, out=buffer) is buffer
    assert np.array_equal(buffer, want, equal_nan=True)

    # The output one row above the image in the same memory.
    buffer = picture(31, 24, dtype)
    want = speklor.render(buffer[1:].copy(), **controls)
    speklor.render(buffer[1:], **controls, out=buffer[:-1])
    assert np.array_equal(buffer[:-1], want, equal_nan=True)


@pytest.mark.parametrize("shape", [(0, 5, 4), (5, 0, 4), (0, 0, 4)])
@pytest.mark.parametrize("dtype", [np.uint8, np.float32])
def test_an_empty_image_gives_an_empty_result(shape, dtype):
    got = speklor.render(np.zeros(shape, dtype), amount=50)
    assert got.shape == shape and got.dtype == dtype


IMAGE = picture(6, 7)
BAD = [
    ("not an array", dict(image=[[1, 2, 3, 4]]), TypeError,
     "image: expected a numpy array, got list"),
    ("three channels", dict(image=np.zeros((6, 7, 3), np.uint8)), ValueError,
     "image: shape (6, 7, 3) is not height x width x 4 channels"),
    ("one plane", dict(image=np.zeros((6, 28), np.uint8)), ValueError,
     "image: shape (6, 28) is not height x width x 4 channels"),
    ("int16", dict(image=np.zeros((6, 7, 4), np.int16)), TypeError, "image: dtype int16"),
    ("float64", dict(image=np.zeros((6, 7, 4))), TypeError, "image: dtype float64"),
    ("big-endian uint16", dict(image=np.zeros((6, 7, 4), ">u2")), TypeError, "image: dtype >u2"),
    ("out of another shape", dict(out=np.zeros((7, 6, 4), np.uint8)), ValueError,
     "out: shape (7, 6, 4) and dtype uint8 are not the image's, (6, 7, 4) and uint8"),
    ("out of another dtype", dict(out=np.zeros((6, 7, 4), np.uint16)), ValueError,
     "out: shape (6, 7, 4) and dtype uint16 are not the image's"),
    ("out not an array", dict(out=bytearray(168)), TypeError, "out: expected a numpy array"),
    ("amount NaN", dict(amount=float("nan")), ValueError,
     "amount nan: not a number; give a percentage like 50"),
    ("amount beyond 10000", dict(amount=10000.5), ValueError,
     "amount 10000.5: out of range; the module allows 0 to 10000 percent"),
    ("amount infinite", dict(amount=float("inf")), ValueError, "amount inf: out of range"),
    ("amount below 0", dict(amount=-1), ValueError, "amount -1: out of range"),
    ("noise unknown", dict(noise="gaussian"), ValueError,
     "noise 'gaussian': unknown choice; choose uniform-random, squared-random, "
     "uniform-animation or squared-animation"),
    ("original alpha unknown", dict(original_alpha="x"), ValueError,
     "original_alpha 'x': unknown choice; choose add, clamp, scale or edges"),
    ("overflow unknown", dict(overflow="bounce"), ValueError,
     "overflow 'bounce': unknown choice; choose clip, wrap-back or wrap"),
    ("angle NaN", dict(angle=float("nan")), ValueError, "angle nan: not a number of degrees"),
    ("angle beyond the word", dict(angle=32768), ValueError,
     "angle 32768: out of range; angles run from -32768 to 32767.99 degrees"),
    ("cycle beyond 88", dict(cycle=89), ValueError, "cycle 89: out of range; the module allows 1 to 88"),
    ("cycle negative", dict(cycle=-1), ValueError, "cycle -1: out of range"),
    ("alpha in the middle", dict(alpha="middle"), ValueError,
     "alpha 'middle': unknown choice; choose first or last"),
    ("noise not text", dict(noise=3), TypeError, "render(): incompatible function arguments"),
]


@pytest.mark.parametrize("name, arguments, error, message", BAD, ids=[b[0] for b in BAD])
def test_bad_input_is_refused_before_anything_is_written(name, arguments, error, message):
    arguments = dict(arguments)
    image = arguments.pop("image", IMAGE)
    out = arguments.pop("out", None)
    if out is None:
        out = np.full(np.shape(image), 99, np.asarray(image).dtype) if isinstance(image, np.ndarray) \
            else np.full((6, 7, 4), 99, np.uint8)
    before = bytes(out)
    with pytest.raises(error) as raised:
        speklor.render(image, amount=arguments.pop("amount", 50), **arguments, out=out)
    assert str(raised.value).startswith(message), name
    assert bytes(out) == before, f"{name}: the output was written"


def test_a_read_only_out_is_refused_and_left_alone():
    out = np.full((6, 7, 4), 99, np.uint8)
    out.flags.writeable = False
    with pytest.raises(ValueError, match=r"^out: the array is read-only$"):
        speklor.render(IMAGE, amount=50, out=out)
    assert (out == 99).all()
    # A read-only image is only read.
    image = IMAGE.copy()
    image.flags.writeable = False
    assert np.array_equal(speklor.render(image, amount=50), speklor.render(IMAGE, amount=50))


def test_frame_angles_refuse_what_the_command_line_refuses():
    with pytest.raises(ValueError, match="^first nan: not a number of degrees"):
        speklor.frame_angles(float("nan"), 360, 4)
    with pytest.raises(ValueError, match="^last 40000: out of range"):
        speklor.frame_angles(0, 40000, 4)
    with pytest.raises(ValueError, match="^count -1: not a number of frames"):
        speklor.frame_angles(0, 360, -1)


def test_eight_threads_give_the_bytes_of_one():
    image = picture(128, 160)
    angles = speklor.frame_angles(0, 360, 8)

    def frame(angle):
        return speklor.render(image, noise="squared-animation", amount=55, angle=angle, cycle=1)

    serial = [frame(a) for a in angles]
    start = threading.Barrier(8)

    def at_once(angle):
        start.wait()
        return frame(angle)

    for _ in range(3):
        with ThreadPoolExecutor(8) as pool:
            parallel = list(pool.map(at_once, angles))
        for i, (p, s) in enumerate(zip(parallel, serial)):
            assert np.array_equal(p, s), f"frame {i}"


def test_the_version_and_the_documentation():
    assert speklor.__version__ == os.environ["SPEKLOR_VERSION"]
    assert "height x width x 4" in speklor.render.__doc__
    stubs = Path(speklor.__file__).with_name("speklor.pyi").read_text()
    for name in ("def render(", "def frame_angles(", "__version__"):
        assert name in stubs


def test_the_example_in_the_docs_runs(tmp_path, monkeypatch):
    import OpenImageIO as oiio

    page = Path(os.environ["SPEKLOR_SOURCE"], "docs", "python.md").read_text()
    example = re.search(r"```python\n(.*?)```", page, re.S).group(1)
    plate = picture(12, 10, np.float32).clip(0, 1)
    spec = oiio.ImageSpec(10, 12, 4, "float")
    written = oiio.ImageOutput.create("plate.exr")
    monkeypatch.chdir(tmp_path)
    assert written.open("plate.exr", spec) and written.write_image(plate) and written.close()
    exec(compile(example, "docs/python.md", "exec"), {})
    frames = sorted(tmp_path.glob("loop.*.exr"))
    assert len(frames) == 24
    first = oiio.ImageInput.open(str(frames[0]))
    pixels = first.read_image("float")
    first.close()
    assert np.array_equal(pixels, speklor.render(plate, noise="uniform-animation", amount=40,
                                                 cycle=1, premultiplied=True), equal_nan=True)
