"""The bash completion of veltrix-screen offers what the tool's --help lists
and, for file arguments, the files of the kinds the tool takes there."""
import os
import re
import subprocess

import pytest

TOOL = os.environ.get("VELTRIX_SCREEN", "veltrix-screen")
COMPLETION = os.environ["VELTRIX_COMPLETION"]
HELP = subprocess.run([TOOL, "--help"], capture_output=True, text=True, check=True).stdout


def complete(words, folder):
    """COMPREPLY for the command line veltrix-screen WORDS..., the cursor at the end of the last word."""
    script = ('source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 )); '
              '_veltrix_screen; printf "%s\\n" "${COMPREPLY[@]}"')
    result = subprocess.run(["bash", "-c", script, "bash", COMPLETION, TOOL, *words], cwd=folder,
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    return set(filter(None, result.stdout.split("\n")))


@pytest.fixture
def folder(tmp_path):
    for name in ["seed.bmp", "screen.png", "UPPER.PNG", "order.tos", "page.ps", "notes.txt"]:
        (tmp_path / name).write_bytes(b"")
    (tmp_path / "sub").mkdir()
    return tmp_path


def test_offers_exactly_the_options_of_the_help(tmp_path):
    long_options = set(re.findall(r"(?<![\w-])--[a-z][a-z0-9-]*", HELP))
    short_options = set(re.findall(r"(?<![\w-])-[a-zA-Z](?![\w-])", HELP))
    assert "--ranks" in long_options and "-m" in short_options
    assert complete(["-"], tmp_path) == long_options | short_options
    assert complete(["--ps"], tmp_path) == {o for o in long_options if o.startswith("--ps")}


def test_offers_the_commands_of_the_help(tmp_path):
    commands = set(re.findall(r"^(?:usage: )?\s*veltrix-screen ([a-z]+)", HELP, re.MULTILINE))
    assert {"report", "halftone", "export"} <= commands
    assert complete([""], tmp_path) == commands
    assert complete(["ha"], tmp_path) == {c for c in commands if c.startswith("ha")}


# (words before the cursor, files offered besides the folder)
FILE_CASES = [
    ([""], {"seed.bmp"}),
    (["--png", ""], {"screen.png", "UPPER.PNG"}),
    (["--order", ""], {"screen.png", "UPPER.PNG", "order.tos"}),
    (["--ps", ""], {"page.ps"}),
    (["--ps16", ""], {"page.ps"}),
    (["-m", "8", "--ranks", "r.tif", "seed.bmp", ""], {"seed.bmp"}),
    (["report", "seed.bmp", ""], {"screen.png", "UPPER.PNG"}),
    (["halftone", ""], {"seed.bmp", "screen.png", "UPPER.PNG", "order.tos"}),
    (["halftone", "order.tos", "seed.bmp", ""], {"screen.png", "UPPER.PNG"}),
    (["export", ""], {"seed.bmp", "screen.png", "UPPER.PNG", "order.tos"}),
]


@pytest.mark.parametrize("words, files", FILE_CASES, ids=[" ".join(w) for w, _ in FILE_CASES])
def test_offers_files_of_the_kind_taken(folder, words, files):
    offered = complete(words, folder) - set(re.findall(r"^(?:usage: )?\s*veltrix-screen ([a-z]+)", HELP, re.M))
    assert offered == files | {"sub"}


@pytest.mark.parametrize("option", ["-m", "--max-memory", "--dpi", "--im-name"])
def test_offers_nothing_for_a_number_or_a_name(folder, option):
    assert option.split()[0] in HELP
    assert complete([option, ""], folder) == set()
