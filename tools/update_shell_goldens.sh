#!/usr/bin/env bash
# Renders the golden pictures of the screens before the game into tests/golden/shell/ at the
# frames its frames.txt lists (chosen by hand from a run's trace: a still moment of each screen).
# Run it after the demo's splash, title or dialog art or layouts change, look at every picture
# it writes, and commit them with the change.
# Usage: tools/update_shell_goldens.sh [PATH/TO/advplay] [PATH/TO/advplay_image_probe]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec tests/e2e/shell_golden_test.sh "$(realpath "${1:-build/advplay}")" "$(realpath "${2:-build/tests/e2e/advplay_image_probe}")" "$PWD" --update
