#!/bin/bash
# The dialog 程序专用分辨率 of t_16_programs_dialog.sh at 150 % scaling (144 DPI), in a session and
# prefix of its own, as t_05_dpi.sh runs: every control scaled, nothing cut off or overlapping.
unset E2E_SESSION_DIR E2E_XVFB_PID E2E_KEEPER_PID E2E_DESKTOP_PID WINEPREFIX
export E2E_DPI=144
exec bash "$(dirname "${BASH_SOURCE[0]}")/t_16_programs_dialog.sh"
