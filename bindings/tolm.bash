# TOLM for bash: a key opens TOLM, and the word taken in its window with Tab is inserted at the
# cursor of the command line. In ~/.bashrc:
#
#     source /usr/share/tolm/tolm.bash
#
# The key is Alt+J; to use another, set TOLM_KEY first, as readline writes keys ('\es' for Alt+S,
# '\C-xt' for Ctrl+X T). TOLM_COMMAND gives the program and its options (for example
# 'tolm -d ~/dict'); by default the tolm installed beside this file.

__tolm_program=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../../bin/tolm
[[ -x $__tolm_program ]] || __tolm_program=tolm

__tolm_insert_word() {
    local word
    # The window is drawn on the terminal; only the word comes back on standard output.
    word=$(${TOLM_COMMAND:-"$__tolm_program"}) || return 0
    READLINE_LINE=${READLINE_LINE:0:READLINE_POINT}$word${READLINE_LINE:READLINE_POINT}
    READLINE_POINT=$((READLINE_POINT + ${#word}))
}

bind -x "\"${TOLM_KEY:-\\ej}\": __tolm_insert_word"
