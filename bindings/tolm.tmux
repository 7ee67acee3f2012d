#!/bin/sh
# TOLM for tmux: a key opens TOLM in a popup over the active pane, and the word taken in its
# window with Tab is typed into that pane. In ~/.tmux.conf:
#
#     run-shell /usr/share/tolm/tolm.tmux
#
# The key is Alt+J; to use another, set @tolm-key before that line (set -g @tolm-key M-s). The
# option @tolm-command gives the program and its options (for example 'tolm -d ~/dict'); by
# default the tolm installed beside this file.
#
# tmux runs this script with "take PANE" inside the popup.

here=$(cd "$(dirname "$0")" && pwd)
script=$here/$(basename "$0")

if [ "$1" = take ]; then
    command=$(tmux show-option -gqv @tolm-command)
    if [ -z "$command" ]; then
        command=$here/../../bin/tolm
        [ -x "$command" ] || command=tolm
    fi
    # The window is drawn on the popup; only the word comes back on standard output.
    word=$($command) || exit 0
    exec tmux send-keys -t "$2" -l -- "$word"
fi

key=$(tmux show-option -gqv @tolm-key)
# The popup's command names the pane that was active when the key was pressed.
tmux bind-key -n "${key:-M-j}" run-shell -C \
    "display-popup -E -B -w 80 -h 25 \"'$script' take #{pane_id}\""
