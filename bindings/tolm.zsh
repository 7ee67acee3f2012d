# TOLM for zsh: a key opens TOLM, and the word taken in its window with Tab is inserted at the
# cursor of the command line. In ~/.zshrc:
#
#     source /usr/share/tolm/tolm.zsh
#
# The key is Alt+J; to use another, set TOLM_KEY first, as bindkey writes keys ('^[s' for Alt+S).
# TOLM_COMMAND gives the program and its options (for example 'tolm -d ~/dict'); by default the
# tolm installed beside this file.

typeset -g __tolm_program=${${(%):-%x}:A:h}/../../bin/tolm
[[ -x $__tolm_program ]] || __tolm_program=tolm

tolm-insert-word() {
    local word
    # The window is drawn on the terminal; only the word comes back on standard output.
    word=$(${=TOLM_COMMAND:-$__tolm_program} </dev/tty) && LBUFFER+=$word
    zle reset-prompt
}

zle -N tolm-insert-word
bindkey "${TOLM_KEY:-^[j}" tolm-insert-word
