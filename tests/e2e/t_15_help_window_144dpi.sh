#!/bin/bash
# The help window of t_15_help_window.sh at 150 % scaling (144 DPI), in a session and prefix of its
# own, as t_05_dpi.sh runs: there the text is taller than the work area, and the window must still
# fit it.
unset E2E_SESSION_DIR E2E_XVFB_PID E2E_KEEPER_PID E2E_DESKTOP_PID WINEPREFIX
export E2E_DPI=144
exec bash "$(dirname "${BASH_SOURCE[0]}")/t_15_help_window.sh"
