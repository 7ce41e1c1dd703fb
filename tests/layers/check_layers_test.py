#!/usr/bin/env python3
"""The layer check on small trees of its own: it passes a tree that keeps to
its stack and names file and line of an upward include and of a constant
defined in two files, without mistaking locals, members, declarations,
comments or strings for definitions."""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_layers.py"

README = """\
# Source layout

## Layers

1. `base/` — the lowest.
2. `run.h`, `*_state.h` — the state.
3. `game/` — above both.
4. `loop/` — the loop.
5. `sdl/`, `web/` — the platforms: `sdl/` the window,
   drawn with SDL2; `web/` the page, on emscripten's own calls.

## Elsewhere

1. `tools/` — not a layer: outside the list's section.
"""

CLEAN = {
    "base/units.h": """\
        #pragma once
        namespace voq::base {
        inline constexpr int kSubPixels = 64;
        extern const int kTable[4];
        }  // namespace voq::base
        """,
    "base/table.cpp": """\
        #include "base/units.h"
        namespace voq::base {
        const int kTable[4] = {1, 2, 3, 4};
        }  // namespace voq::base
        """,
    "game/game_state.h": """\
        #pragma once
        #include "base/units.h"
        struct GameState { int Score; };
        """,
    "run.h": """\
        #pragma once
        #include "game/game_state.h"
        """,
    "game/weapons.cpp": """\
        #include <array>
        #include "run.h"
        namespace voq::game {
        namespace {
        using base::kSubPixels;
        struct Gun {
          static constexpr int kRate = 3;
        };
        constexpr std::array<int, 2> kSpeeds = {{1, 2}}, kDelays = {{3, 4}};
        }  // namespace
        int Fire() {
          constexpr int kLocal = 1;
          return kLocal + kSubPixels;
        }
        }  // namespace voq::game
        """,
    "game/hits.cpp": """\
        #include "run.h"
        namespace voq::game {
        // constexpr int kSpeeds = 9; is only a comment here
        const char* kNote = "constexpr int kDelays = 1;";
        int Hit() {
          constexpr int kLocal = 2;
          return kLocal;
        }
        struct Box {
          static constexpr int kRate = 4;
        };
        }  // namespace voq::game
        """,
    "loop/main_loop.cpp": """\
        #include "game/game_state.h"
        #include "base/units.h"
        #include <vector>
        """,
    "sdl/window.cpp": """\
        #include <SDL.h>
        #include "loop/main_loop.h"
        """,
    "loop/main_loop.h": "#pragma once\n",
}


def MakeTree(root, files):
    (root / "src").mkdir()
    (root / "src" / "README.md").write_text(README, encoding="utf-8")
    for name, text in files.items():
        path = root / "src" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text), encoding="utf-8")


def RunCheck(files):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        MakeTree(root, files)
        done = subprocess.run([sys.executable, str(CHECK), "--root", str(root)],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stderr


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_to_its_stack_passes(self):
        status, errors = RunCheck(CLEAN)
        self.assertEqual(errors, "")
        self.assertEqual(status, 0)

    def test_an_upward_include_and_a_second_definition_are_named_by_file_and_line(self):
        files = dict(CLEAN)
        files["base/random.h"] = '#pragma once\n\n#include "game/game_state.h"\n'
        files["game/boss.cpp"] = "namespace voq::game {\nconstexpr int kSubPixels = 64;\n}\n"
        status, errors = RunCheck(files)
        self.assertEqual(status, 1)
        self.assertIn("src/base/random.h:3: includes game/game_state.h of layer 2", errors)
        self.assertIn("src/game/boss.cpp:2: kSubPixels is defined again (also src/base/units.h:3)",
                      errors)
        self.assertEqual(errors.count("\n"), 3, errors)  # the two, and the count

    def test_an_include_of_a_layer_above_or_of_a_peer_is_named(self):
        cases = [
            ("loop/main_loop.cpp", '#include "sdl/window.h"\n', "includes sdl/window.h of layer 5"),
            ("game/weapons.cpp", '#include "loop/main_loop.h"\n', "of layer 4 (loop/)"),
            ("game/enemies_state.h", '#include "game/weapons.h"\n', "from layer 2 (run.h, *_state.h)"),
            ("sdl/window.cpp", '#include "web/page.h"\n', "of web/, a peer of sdl/ in layer 5"),
            ("web/page.cpp", '#include "sdl/window.h"\n', "of sdl/, a peer of web/ in layer 5"),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                files = dict(CLEAN, **{name: text, "sdl/window.h": "", "web/page.h": "",
                                       "loop/main_loop.h": "", "game/weapons.h": ""})
                status, errors = RunCheck(files)
                self.assertEqual(status, 1)
                self.assertIn(f"src/{name}:1: ", errors)
                self.assertIn(expected, errors)

    def test_an_outside_library_only_where_the_layer_names_it(self):
        sdl = "#include <cstdint>\n#include <SDL_mixer.h>\n"
        status, errors = RunCheck(dict(CLEAN, **{"sdl/audio.cpp": sdl}))
        self.assertEqual((status, errors), (0, ""))
        status, errors = RunCheck(dict(CLEAN, **{"loop/main_loop.cpp": sdl, "web/audio.cpp": sdl}))
        self.assertEqual(status, 1)
        self.assertIn("src/loop/main_loop.cpp:2: includes <SDL_mixer.h> of SDL2, which layer 4 "
                      "(loop/) does not name", errors)
        # A peer's item names SDL2, but not where it speaks of web/.
        self.assertIn("src/web/audio.cpp:2: includes <SDL_mixer.h> of SDL2, which layer 5", errors)

    def test_emscripten_headers_only_where_the_item_names_emscripten(self):
        page = "#include <emscripten/html5.h>\n#include <emscripten.h>\n"
        status, errors = RunCheck(dict(CLEAN, **{"web/page.cpp": page}))
        self.assertEqual((status, errors), (0, ""))
        status, errors = RunCheck(dict(CLEAN, **{"loop/main_loop.cpp": page, "sdl/page.cpp": page}))
        self.assertEqual(status, 1)
        self.assertIn("src/loop/main_loop.cpp:1: includes <emscripten/html5.h> of emscripten, "
                      "which layer 4 (loop/) does not name", errors)
        self.assertIn("src/loop/main_loop.cpp:2: includes <emscripten.h> of emscripten", errors)
        # The item names emscripten where it speaks of web/, not of sdl/.
        self.assertIn("src/sdl/page.cpp:1: includes <emscripten/html5.h> of emscripten", errors)
        # A header that only starts like it is no header of emscripten's.
        status, errors = RunCheck(dict(CLEAN, **{"loop/main_loop.cpp": "#include <emscriptenx>\n"}))
        self.assertEqual((status, errors), (0, ""))

    def test_a_file_no_layer_holds_is_named(self):
        status, errors = RunCheck(dict(CLEAN, **{"extra/loose.h": "#pragma once\n"}))
        self.assertEqual(status, 1)
        self.assertIn("src/extra/loose.h:1: no layer of src/README.md holds this file", errors)

    def test_a_second_declarator_on_a_line_counts(self):
        files = dict(CLEAN, **{"game/boss.cpp": "constexpr int kA = 1, kDelays = 2;\n"})
        status, errors = RunCheck(files)
        self.assertEqual(status, 1)
        self.assertIn("kDelays is defined again", errors)
        self.assertNotIn("kA ", errors)


if __name__ == "__main__":
    unittest.main()
