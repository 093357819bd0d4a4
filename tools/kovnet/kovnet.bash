# bash completion for kovnet: the connection options, the command names (at
# the start and after each ";"), each command's options, and local files.

_kovnet() {
    local current=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD-1]}
    local commands="login ping open create read write seek lock unlock close name stat disk dir cd
        delete rename mkdir device job jobs get put load raw script"

    case $previous in
        --host) COMPREPLY=($(compgen -A hostname -- "$current")); return 0 ;;
        --port|--user|--password|--hash) return 0 ;;
    esac

    # The command this word belongs to: the first word after the connection
    # options or after the last ";".
    local i command= position=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        local word=${COMP_WORDS[i]}
        if [[ $word == ";" || $word == '\;' ]]; then
            command= position=0
        elif [[ -z $command ]]; then
            case $word in
                --host|--port|--user|--password|--hash) ((i++)) ;;
                -*) ;;
                *) command=$word ;;
            esac
        else
            ((position++))
        fi
    done

    if [[ -z $command ]]; then
        if [[ $current == -* ]]; then
            COMPREPLY=($(compgen -W "--host --port --user --password --hash --help --version" -- "$current"))
        else
            COMPREPLY=($(compgen -W "$commands" -- "$current"))
        fi
        return 0
    fi

    local options=
    case $command in
        open) options="--read-only --default" ;;
        create|stat|dir|delete|rename|mkdir) options="--default" ;;
        read) options="--blocks --hex" ;;
        write) options="--blocks" ;;
        close) options="--length --delete" ;;
        job) options="--index" ;;
        load) options="--connections --seconds --file" ;;
        raw) options="--kind --out --text" ;;
    esac
    case $command in
        stat|disk) options="$options --item" ;;
        dir) options="$options --files --directories --hidden" ;;
        delete) options="$options --directory" ;;
    esac
    if [[ $current == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$current"))
    elif [[ $command == seek && $position -eq 2 ]]; then
        COMPREPLY=($(compgen -W "start current end" -- "$current"))
    elif [[ ($command == get && $position -eq 1) || ($command == put && $position -eq 0) || $command == script ]]; then
        COMPREPLY=($(compgen -f -- "$current"))
    fi
    return 0
}
complete -F _kovnet kovnet
