# bash completion for kovhub: its options, and what the options that take a
# value take.

_kovhub() {
    local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
    case $previous in
        --address) COMPREPLY=($(compgen -W "any 127.0.0.1" -A hostname -- "$current")); return 0 ;;
        --drive)
            # LETTER=FOLDER: folders after the "=".
            if [[ $current == ?=* ]]; then
                local name
                COMPREPLY=()
                while IFS= read -r name; do COMPREPLY+=("${current:0:2}$name"); done < <(compgen -d -- "${current:2}")
                compopt -o nospace 2>/dev/null
            fi
            return 0 ;;
        --set)
            COMPREPLY=($(compgen -W "accounting=on accounting=off events= capacity= logfile=on logfile=off" -- "$current"))
            [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
            return 0 ;;
        --port|--max-connections|--login-time-limit|--add-account|--remove-account|--add-trusted|--remove-trusted)
            return 0 ;;
    esac
    COMPREPLY=($(compgen -W "--headless --address --port --drive --max-connections --login-time-limit
        --list-accounts --add-account --remove-account --list-trusted --add-trusted --remove-trusted --set
        --help --version" -- "$current"))
}
complete -F _kovhub kovhub
