# bash completion for kovdir: qualifiers after "/", their keyword values
# after "=", and host paths (an argument that begins with "/" may be either).

_kovdir() {
    local current=${COMP_WORDS[COMP_CWORD]}
    # The qualifiers in full, as kovdir's table names them.
    local qualifiers="/ACROSS /B /BEFORE /BLOCKS /BRIEF /COLUMNS= /CREATION_DATE /DATE /DESCENDING
        /DIRECTORY /DOWN /EXCLUDE= /FAST /FORMAT /FREE /GRAND /HEADER /LOWCASE /NAME /NEW /NUMBER
        /ORDER= /OUTPUT /PAUSE /REVERSE /SINCE /SIZE /SORT /TOTAL /TRAILER /W /WIDTH= /ARCHIVE
        /HIDDEN /MINSIZE= --help --version"
    local negatable="/NOACROSS /NOB /NOBLOCKS /NOBRIEF /NOCREATION_DATE /NODESCENDING /NODIRECTORY
        /NODOWN /NOFAST /NOFORMAT /NOFREE /NOGRAND /NOHEADER /NOLOWCASE /NONAME /NONUMBER /NOPAUSE
        /NOREVERSE /NOSIZE /NOTOTAL /NOTRAILER /NOW /NOARCHIVE"

    local qualifier=${current%%=*} value=${current#*=}
    if [[ $current == /*=* ]]; then
        local keywords=
        case ${qualifier^^} in
            /SO*|/OR*) keywords="NAME TYPE EXTENSION DATE_CREATED SIZE_USED SIZE_ALLOCATED DIRECTORY" ;;
            /SIZ*) keywords="USED ALLOCATED" ;;
            /FO*) keywords="NODE DEVICE DIRECTORY NAME TYPE SIZE" ;;
            /BE*|/SIN*|/DA*) keywords="TODAY YESTERDAY TOMORROW" ;;
        esac
        [[ -n $keywords ]] || return 0
        # One value, or the next of a list in parentheses.
        local prefix=${value%"${value##*[(,]}"}
        local word=${value##*[(,]}
        local candidate
        COMPREPLY=()
        for candidate in $keywords; do
            [[ $candidate == "${word^^}"* ]] && COMPREPLY+=("$qualifier=$prefix$candidate")
        done
        compopt -o nospace 2>/dev/null
        return 0
    fi

    if [[ $current == /* || $current == -* ]]; then
        local words=$qualifiers
        [[ ${current^^} == /NO* ]] && words="$words $negatable"
        local candidate
        COMPREPLY=()
        for candidate in $words; do
            [[ ${candidate^^} == "${current^^}"* ]] && COMPREPLY+=("$candidate")
        done
        [[ $current == /* ]] && COMPREPLY+=($(compgen -f -- "$current"))
        [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return 0
    fi
    COMPREPLY=($(compgen -f -- "$current"))
}
complete -F _kovdir kovdir
