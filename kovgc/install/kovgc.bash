# bash completion for kovgc: its options, and host names for the host to
# connect to.

_kovgc() {
    local current=${COMP_WORDS[COMP_CWORD]}
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "--telnet --utf8 --help --version" -- "$current"))
        return 0
    fi
    COMPREPLY=($(compgen -A hostname -- "$current"))
}
complete -F _kovgc kovgc
