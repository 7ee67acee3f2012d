# TOLM for fish: a key opens TOLM, and the word taken in its window with Tab is inserted at the
# cursor of the command line. In ~/.config/fish/config.fish:
#
#     source /usr/share/tolm/tolm.fish
#
# The key is Alt+J; to use another, set TOLM_KEY first, as bind writes keys (\es for Alt+S).
# TOLM_COMMAND gives the program and its options (for example 'tolm -d ~/dict'); by default the
# tolm installed beside this file.

set -g __tolm_program (status dirname)/../../bin/tolm
test -x $__tolm_program; or set __tolm_program tolm

function tolm_insert_word
    set -l command $__tolm_program
    set -q TOLM_COMMAND; and set command (string split -n ' ' -- $TOLM_COMMAND)
    # The window is drawn on the terminal; only the word comes back on standard output.
    set -l word ($command </dev/tty)
    and commandline --insert -- $word
    commandline --function repaint
end

if set -q TOLM_KEY
    bind $TOLM_KEY tolm_insert_word
else
    bind \ej tolm_insert_word
end
