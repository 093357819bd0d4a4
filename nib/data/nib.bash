# bash completion for nib: its qualifiers after "/" (an argument that begins
# with "/" may also be a host path), and file names.

_nib() {
    local current=${COMP_WORDS[COMP_CWORD]}
    # The qualifiers of the command line, as nib's table names them.
    local qualifiers="/READONLY /NOJOURNAL /RECOVER /EXECUTE= /INITIALIZE= /NOVERBOSE /NOVERIFY
        /NOCOMMAND /NOBORDER /NOCOLOR /DOS /NUMLOCK /LAPTOP --help --version"
    if [[ $current == /*=* ]]; then
        # The file a qualifier names.
        local qualifier=${current%%=*}
        COMPREPLY=()
        local name
        while IFS= read -r name; do COMPREPLY+=("$qualifier=$name"); done < <(compgen -f -- "${current#*=}")
        return 0
    fi
    if [[ $current == /* || $current == -* ]]; then
        local candidate
        COMPREPLY=()
        for candidate in $qualifiers; do
            [[ ${candidate^^} == "${current^^}"* ]] && COMPREPLY+=("$candidate")
        done
        [[ $current == /* ]] && COMPREPLY+=($(compgen -f -- "$current"))
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi
    COMPREPLY=($(compgen -f -- "$current"))
}
complete -F _nib nib
